/*
 * Checks a scene's objects for the parts a race needs and returns one message naming what is
 * absent, or nothing when the scene passes. The checks append to a shared list instead of stopping
 * at the first gap, so one run reports them all.
 */
#include "race/RaceSceneRule.h"

#include "hud/UI_Manager.h"
#include "hud/UI_PlayersInfo.h"
#include "platform/core/GameObject.h"
#include "race/CameraController.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"
#include "race/PlaceTracker.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

template <class T>
bool AnyCarries(const std::vector<GameObject*>& objects) {
    for (const GameObject* o : objects) {
        if (o->GetComponent<T>() != nullptr) return true;
    }
    return false;
}

bool AnyTagged(const std::vector<GameObject*>& objects, const std::string& tag) {
    for (const GameObject* o : objects) {
        if (o->CompareTag(tag)) return true;
    }
    return false;
}

void Append(std::string& list, const std::string& item) {
    // The separator goes only between items, giving for example "a UI_Manager, a GameManager".
    if (!list.empty()) list += ", ";
    list += item;
}

}  // namespace

std::optional<std::string> CheckRaceScene(const std::vector<GameObject*>& sceneObjects) {
    // Without a referee this is not a race scene, and none of the rules below apply.
    if (!AnyCarries<PlaceManager>(sceneObjects)) return std::nullopt;
    std::string missing;
    if (!AnyCarries<UI_Manager>(sceneObjects)) Append(missing, "a UI_Manager");
    if (!AnyCarries<UI_PlayersInfo>(sceneObjects)) Append(missing, "a UI_PlayersInfo");
    if (!AnyCarries<GameManager>(sceneObjects)) Append(missing, "a GameManager");
    if (!AnyCarries<CameraController>(sceneObjects)) Append(missing, "a CameraController");
    if (!AnyTagged(sceneObjects, "Finish")) Append(missing, "an object tagged \"Finish\"");
    // The referee eliminates a runner without a PlaceTracker at a lap close, so each such runner
    // is named.
    for (const GameObject* o : sceneObjects) {
        if (o->GetComponent<CharacterMovement>() != nullptr &&
            o->GetComponent<PlaceTracker>() == nullptr) {
            Append(missing, "a PlaceTracker on runner \"" + o->Name() + "\"");
        }
    }
    if (missing.empty()) return std::nullopt;
    return "this race scene (it has a PlaceManager) lacks " + missing;
}

}  // namespace lapout
