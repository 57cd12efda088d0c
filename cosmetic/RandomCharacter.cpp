#include "cosmetic/RandomCharacter.h"

#include <cstdint>
#include <string>
#include <vector>

#include "cosmetic/PickFromList.h"
#include "cosmetic/RaceNames.h"
#include "cosmetic/RandomCharacterData.h"
#include "menu/MenuPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "runner/AICharacterController.h"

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

namespace {

bool DrawsAName(const GameObject& runner) {
    const RandomCharacter* character = runner.GetComponent<RandomCharacter>();
    return character != nullptr && character->characterData != nullptr &&
           !character->characterData->names.empty();
}

}  // namespace

RaceNames& RandomCharacter::NamesOfThisRace() {
    RaceNames& names = world().SceneState<RaceNames>();
    if (!names.SceneNamesTaken()) {
        // A computer runner that draws no name races under the scene's.
        std::vector<std::string> kept;
        for (const AICharacterController* computer : world().FindAll<AICharacterController>(true))
            if (!DrawsAName(computer->gameObject())) kept.push_back(computer->gameObject().Name());
        names.TakeSceneNames(kept);
    }
    if (names.HumansSeated()) return names;
    // The player's saved name is the human runner's: no computer runner may
    // carry it, whichever of the two is created first.
    names.Take(ReadPlayerName(world()));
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
