/*
 * Gives other code a shared handle to the HUD, adds leaderboard rows from a template, and switches
 * panels at the end of the race, tracing both events when tracing is on.
 */
#include "hud/UI_Manager.h"

#include "hud/UI_LeaderPanel.h"
#include "platform/core/World.h"

namespace lapout {

Ref<UI_Manager> UI_Manager::instance;

void UI_Manager::OnCreate() {
    instance = this;
}

void UI_Manager::AddPlayerIntoLeaderBoard(std::int32_t place, const std::string& name) {
    if (world().trace().Enabled()) {
        world().trace().Emit("leaderboard_row",
                             {{"place", std::to_string(place) + "."}, {"name", name}});
    }
    if (leaderPanelTemplate == nullptr) return;
    GameObject& row = world().Instantiate(*leaderPanelTemplate);
    row.SetParent(leaderBoard.Get());
    if (UI_LeaderPanel* panel = row.GetComponent<UI_LeaderPanel>())
        panel->UpdateStatus(place, name);
    row.SetLocalScale({1.0f, 1.0f, 1.0f});
    // Index 0 puts the newest row first: adding places 3, 2 and 1 in that order reads 1, 2, 3 from
    // the top.
    row.SetSiblingIndex(0);
}

void UI_Manager::GameOver() {
    if (world().trace().Enabled()) world().trace().Emit("game_over");
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(true);
    if (GameObject* roster = playersInfo.Get()) roster->SetActive(false);
}

}  // namespace lapout
