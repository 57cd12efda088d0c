/*
 * Builds one ImGui window per call and turns its clicks into a single Choice, which the caller
 * acts on. The top row depends on the mode; under it come a two-column table, settings on the left
 * and the caller's rows on the right, and the quit button. Nothing is kept between calls: what the
 * settings rows report goes out through `changed`.
 */
#include "desktop/PausePanel.h"

#include <imgui.h>

#include <algorithm>

#include "desktop/CentredPanel.h"
#include "desktop/SettingsPanel.h"
#include "frontend/VolumeSettings.h"

namespace lapout {

namespace {

// A little under the body size: the panel holds many rows.
constexpr float kTextScale = 0.8f;
constexpr float kWidth = 1000.0f;

}  // namespace

PausePanel::Choice PausePanel::Draw(Mode mode, float windowWidth, float windowHeight, float scale,
                                    VolumeSettings& levels, LookSettings& looks, bool fullscreen,
                                    SettingsPanel::Rows& changed,
                                    const std::function<void()>& moreRows) {
    Choice choice = Choice::None;
    // Two columns, so every row fits above the banner at 720 lines and at 4:3.
    CentredPanel::Place(windowWidth, windowHeight, scale, kWidth);
    ImGui::Begin(Title(mode), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoScrollbar);
    ImGui::SetWindowFontScale(kTextScale);
    const ImVec2 wide(-1.0f, 0.0f);
    if (mode == Mode::Race) {
        // Three equal buttons and the two gaps between them fill the row: with 960 available and a
        // spacing of 12, (960 - 24) / 3 = 312 each.
        const float third =
            (ImGui::GetContentRegionAvail().x - 2.0f * ImGui::GetStyle().ItemSpacing.x) / 3.0f;
        if (ImGui::Button("Resume", ImVec2(third, 0.0f))) choice = Choice::Resume;
        ImGui::SameLine();
        if (ImGui::Button("Restart", ImVec2(third, 0.0f))) choice = Choice::Restart;
        ImGui::SameLine();
        if (ImGui::Button("Menu", ImVec2(third, 0.0f))) choice = Choice::Menu;
    } else if (ImGui::Button("Close", wide)) {
        choice = Choice::Resume;
    }
    ImGui::Separator();
    // EndTable may follow only a BeginTable that returned true. On false, `changed` keeps what the
    // caller put in it.
    if (ImGui::BeginTable("##columns", 2, ImGuiTableFlags_SizingStretchSame)) {
        ImGui::TableNextColumn();
        changed = SettingsPanel::DrawRows(levels, looks, fullscreen);
        if (changed.toggleFullscreen) choice = Choice::ToggleFullscreen;
        ImGui::TableNextColumn();
        // Calling an empty std::function throws, and the default argument is empty.
        if (moreRows) moreRows();
        ImGui::EndTable();
    }
    ImGui::Separator();
    if (ImGui::Button("Quit", wide)) choice = Choice::Quit;
    ImGui::End();
    return choice;
}

}  // namespace lapout
