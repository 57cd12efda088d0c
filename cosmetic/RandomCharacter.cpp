#include "cosmetic/RandomCharacter.h"

#include <cstdint>
#include <string>

#include "cosmetic/PickFromList.h"
#include "cosmetic/RaceNames.h"
#include "cosmetic/RandomCharacterData.h"
#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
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

RaceNames& RandomCharacter::NamesOfThisRace() {
    RaceNames& names = world().SceneState<RaceNames>();
    if (names.HumansSeated()) return names;
    // The player's saved name is the human runner's: no computer runner may
    // carry it, whichever of the two is created first.
    const std::string player =
        ReadPrefString(world(), prefs::kPlayerName, prefs::kPlayerNameDefault);
    names.Take(player);
    return names;
}

void RandomCharacter::GiveName() {
    const RaceNames::Drawn drawn = NamesOfThisRace().Draw(world().random(), characterData->names);
    if (characterData->names.empty()) {
        Complain("the names of " + characterData->Path() + " are empty; the runner keeps its name");
        return;
    }
    const std::string previous = gameObject().Name();
    gameObject().SetName(drawn.name);
    if (world().trace().Enabled()) {
        world().trace().Emit("name_given",
                             {{"object", previous}, {"name", drawn.name}, {"pick", drawn.pick}});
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
