/*
 * Builds a row for each runner found on the first frame and keeps references to the rows in a
 * list. Later, an elimination is matched to its row by the name shown there, not by runner, so the
 * names must agree exactly.
 */
#include "hud/UI_PlayersInfo.h"

#include "hud/UI_PlayerInfo.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {

Ref<UI_PlayersInfo> UI_PlayersInfo::instance;

void UI_PlayersInfo::OnCreate() {
    instance = this;
}

void UI_PlayersInfo::OnFirstFrame() {
    for (CharacterMovement* runner : world().FindAll<CharacterMovement>())
        AddRow(runner->gameObject().Name());
}

void UI_PlayersInfo::AddRow(const std::string& runnerName) {
    if (infoTemplate == nullptr) return;
    GameObject& row = world().Instantiate(*infoTemplate);
    row.SetParent(infoPanel.Get());
    UI_PlayerInfo* info = row.GetComponent<UI_PlayerInfo>();
    // UpdateInfo writes the name that UpdateDeadInfo later searches for.
    if (info != nullptr) info->UpdateInfo(runnerName);
    row.SetLocalScale({1.0f, 1.0f, 1.0f});
    // Appended in creation order and never moved: the roster reads in the
    // order the runners were found.
    entries.emplace_back(info);
    if (world().trace().Enabled()) world().trace().Emit("roster_row", {{"name", runnerName}});
}

void UI_PlayersInfo::UpdateDeadInfo(const std::string& name) {
    for (const Ref<UI_PlayerInfo>& entry : entries) {
        UI_PlayerInfo* info = entry.Get();
        // An entry may be null, either because the template has no info component or because its
        // row is gone.
        if (info == nullptr || info->Name() != name) continue;
        info->MakeDead();
        if (world().trace().Enabled()) world().trace().Emit("roster_dead", {{"name", name}});
        return;
    }
}

}  // namespace lapout
