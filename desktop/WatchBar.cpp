/*
 * Lays out a full-width strip on the window's bottom edge in two rows: title and clock, then
 * buttons, slider and back button. Each call reads the state afresh and fills a new Choice, so
 * nothing is remembered here between frames. It must run inside an ImGui frame, after NewFrame and
 * before Render.
 */
#include "desktop/WatchBar.h"

#include <imgui.h>

#include <algorithm>

#include <cstdio>

#include "frontend/PlaybackSpeed.h"

namespace lapout {

WatchControls::Choice WatchBar::Draw(const WatchControls::State& state, float windowWidth,
                                     float windowHeight, float scale) {
    WatchControls::Choice choice;
    const float height = kHeight * scale;
    ImGui::SetNextWindowPos(ImVec2(0.0f, windowHeight - height));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, height));
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Replay", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
    ImGui::TextUnformatted(state.title.c_str());
    ImGui::SameLine();
    char clock[64];
    // Dividing as doubles keeps the tenths: frame 90 of 1800 at 60 fps reads "1.5 s of 30.0 s".
    std::snprintf(clock, sizeof clock, "   %.1f s of %.1f s",
                  static_cast<double>(state.frame) / state.fps,
                  static_cast<double>(state.frames) / state.fps);
    ImGui::TextUnformatted(clock);

    const ImVec2 button(110.0f * scale, 0.0f);
    if (ImGui::Button(WatchControls::PauseLabel(state), button)) choice.togglePause = true;
    ImGui::SameLine();
    if (ImGui::Button(WatchControls::kRestart, button)) choice.restart = true;
    for (int i = 0; i < static_cast<int>(std::size(PlaybackSpeed::kSteps)); ++i) {
        ImGui::SameLine();
        // Compared with the state, not the choice, so a click below cannot unbalance the style
        // push and pop.
        const bool current = i == state.speedIndex;
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(PlaybackSpeed::Label(i), ImVec2(84.0f * scale, 0.0f)))
            choice.speedIndex = i;
        if (current) ImGui::PopStyleColor();
    }
    ImGui::SameLine();
    // Wide enough for its whole label ("Back to the race"), never cut.
    const float backWidth = std::max(150.0f * scale, ImGui::CalcTextSize(state.backLabel).x +
                                                         2.0f * ImGui::GetStyle().FramePadding.x);
    // The slider takes what is left of the row after the back button and the one gap between them.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - backWidth -
                            ImGui::GetStyle().ItemSpacing.x);
    int frame = static_cast<int>(state.frame);
    // True only in a frame where the player moves the slider, so ordinary playback never asks for
    // a seek.
    if (ImGui::SliderInt("##position", &frame, 0, static_cast<int>(state.frames), "")) {
        choice.seek = static_cast<std::uint64_t>(frame);
    }
    ImGui::SameLine();
    if (ImGui::Button(state.backLabel, ImVec2(backWidth, 0.0f))) choice.back = true;
    ImGui::End();
    return choice;
}

}  // namespace lapout
