#include "desktop/PausePanel.h"

#include <imgui.h>

#include "desktop/LookSettings.h"
#include "desktop/VolumeSettings.h"

namespace lapout {

PausePanel::Choice PausePanel::FromLabel(const std::string& label) {
    if (label == "Resume") return Choice::Resume;
    if (label == "Restart") return Choice::Restart;
    if (label == "Menu") return Choice::Menu;
    return Choice::None;
}

PausePanel::Choice PausePanel::Draw(float windowWidth, float windowHeight, float scale, VolumeSettings& levels,
                                    bool& levelsChanged, LookSettings& looks, bool& looksChanged,
                                    const std::function<void()>& moreRows) {
    Choice choice = Choice::None;
    const float w = 380.0f * scale;
    ImGui::SetNextWindowPos(ImVec2(0.5f * windowWidth, 0.5f * windowHeight), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(w, 0.0f));
    ImGui::Begin("Paused", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    const ImVec2 button(-1.0f, 0.0f);
    if (ImGui::Button("Resume", button)) choice = Choice::Resume;
    if (ImGui::Button("Restart", button)) choice = Choice::Restart;
    if (ImGui::Button("Menu", button)) choice = Choice::Menu;
    ImGui::Separator();
    ImGui::TextUnformatted("Sound");
    levelsChanged |= ImGui::SliderFloat("Master", &levels.master, 0.0f, 1.0f, "%.2f");
    levelsChanged |= ImGui::SliderFloat("Effects", &levels.effects, 0.0f, 1.0f, "%.2f");
    levelsChanged |= ImGui::SliderFloat("Ambience", &levels.ambience, 0.0f, 1.0f, "%.2f");
    levelsChanged |= ImGui::SliderFloat("Music", &levels.music, 0.0f, 1.0f, "%.2f");
    ImGui::Separator();
    looksChanged |= ImGui::Checkbox("Screen shake", &looks.screenShake);
    ImGui::Separator();
    if (moreRows) moreRows();
    ImGui::End();
    return choice;
}

}  // namespace lapout
