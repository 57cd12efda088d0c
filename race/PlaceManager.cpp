#include "race/PlaceManager.h"

#include <algorithm>

#include "hud/UI_Manager.h"
#include "hud/UI_PlayersInfo.h"
#include "platform/core/World.h"
#include "race/CheckPoint.h"
#include "race/GameManager.h"
#include "race/PlaceTracker.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"

namespace lapout {

Ref<PlaceManager> PlaceManager::instance;

namespace {
constexpr float kCheckInterval = 0.2f;
}

void PlaceManager::OnCreate() {
    instance = this;
    // The first check is due at once, so it runs in the first frame after
    // every first-frame handler: the list is filled by then.
    InvokeRepeating("CheckForWinner", 0.0f, kCheckInterval);
}

void PlaceManager::OnFirstFrame() {
    for (CharacterMovement* runner : world().FindAll<CharacterMovement>())
        playersList.emplace_back(runner);
    if (checkPoints.empty() || !checkPoints.front()) return;
    for (std::size_t i = 0; i < checkPoints.size(); ++i) {
        if (CheckPoint* marker = checkPoints[i].Get()) marker->ID = static_cast<std::int32_t>(i);
    }
}

void PlaceManager::Last(std::int32_t /*lapLife*/) {
    if (numPass++ == 0) world().log().Info("1st!");
    // Destroyed runners still count here until the next check removes them.
    if (numPass < static_cast<std::int32_t>(playersList.size()) - 1) return;
    CloseLap();
}

void PlaceManager::CloseLap() {
    numPass = 0;
    ++currentLap;
    if (world().trace().Enabled()) world().trace().Emit("lap_close", {{"lap", currentLap}});
    // Nothing leaves the list during the walk, so everyone eliminated at one
    // close shares the same place.
    const auto place = static_cast<std::int32_t>(playersList.size());
    const std::vector<Ref<CharacterMovement>> walk = playersList;
    for (const Ref<CharacterMovement>& entry : walk) {
        CharacterMovement* runner = entry.Get();
        if (runner == nullptr) continue;
        // Already out at an earlier close of this frame: its object goes at the
        // end of the frame, and it must not get a second row.
        if (runner->gameObject().IsMarkedForDestruction()) continue;
        const PlaceTracker* tracker = runner->gameObject().GetComponent<PlaceTracker>();
        if (tracker != nullptr && tracker->lapLife >= currentLap) continue;
        Eliminate(*runner, place);
    }
}

void PlaceManager::Eliminate(CharacterMovement& runner, std::int32_t place) {
    GameObject& object = runner.gameObject();
    const std::string name = object.Name();
    if (world().trace().Enabled())
        world().trace().Emit("eliminate", {{"place", place}, {"name", name}});
    if (GameManager* match = GameManager::instance.Get()) match->RunnerOut(runner, place);
    if (UI_Manager* hud = UI_Manager::instance.Get()) hud->AddPlayerIntoLeaderBoard(place, name);
    if (CharacterEffects* effects = object.GetComponent<CharacterEffects>()) effects->Death();
    if (UI_PlayersInfo* roster = UI_PlayersInfo::instance.Get()) roster->UpdateDeadInfo(name);
    if (object.CompareTag("Player")) {
        if (GameManager* match = GameManager::instance.Get()) match->PlayerLost();
    }
    world().Destroy(object);
}

void PlaceManager::CheckForWinner() {
    std::erase_if(playersList,
                  [](const Ref<CharacterMovement>& entry) { return entry.IsDestroyed(); });
    if (playersList.size() > 1) return;
    if (playersList.empty()) {
        // A scene without runners has no winner to name, and no later check
        // could find one: stop as after a win.
        CancelInvoke("CheckForWinner");
        return;
    }
    CharacterMovement& winner = *playersList.front();
    const std::string name = winner.gameObject().Name();
    if (GameManager* match = GameManager::instance.Get()) match->PlayerWon(winner);
    if (UI_Manager* hud = UI_Manager::instance.Get()) hud->AddPlayerIntoLeaderBoard(1, name);
    CancelInvoke("CheckForWinner");
}

}  // namespace lapout
