#include "cosmetic/RandomCharacter.h"

#include <cstdint>
#include <string>

#include "cosmetic/PickFromList.h"
#include "cosmetic/RandomCharacterData.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace lapout {

void RandomCharacter::OnCreate() {
    if (characterData == nullptr) {
        Complain("characterData is not set; the runner keeps its name and skin");
        return;
    }
    // Names are in place before the roster and the referee read them: both
    // read on the first frame or later.
    GiveName();
    GiveSkin();
}

void RandomCharacter::GiveName() {
    const std::int32_t pick = DrawIndex(world().random(), characterData->names);
    const std::string* name = EntryAt(characterData->names, pick);
    if (name == nullptr) {
        Complain("the names of " + characterData->Path() + " are empty; the runner keeps its name");
        return;
    }
    const std::string previous = gameObject().Name();
    gameObject().SetName(*name);
    if (world().trace().Enabled()) {
        world().trace().Emit("name_given", {{"object", previous}, {"name", *name}, {"pick", pick}});
    }
}

void RandomCharacter::GiveSkin() {
    const std::int32_t pick = DrawIndex(world().random(), characterData->skins);
    const Material* const* skin = EntryAt(characterData->skins, pick);
    if (skin == nullptr) {
        Complain("the skins of " + characterData->Path() + " are empty; the runner keeps its skin");
        return;
    }
    // Renderers on hidden parts keep their authored material, as course groups do.
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        renderer->SetMaterial(*skin);
    }
    if (world().trace().Enabled()) {
        world().trace().Emit("skin_given", {{"runner", gameObject().Name()},
                                            {"skin", *skin != nullptr ? (*skin)->path : ""},
                                            {"pick", pick}});
    }
}

void RandomCharacter::Complain(const std::string& what) const {
    world().diagnostics().Info("RandomCharacter on \"" + gameObject().Name() + "\": " + what);
}

}  // namespace lapout
