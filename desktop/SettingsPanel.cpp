/*
 * Draws the settings rows with ImGui and reports through Rows what the player changed in this
 * call. DrawRows measures the labels, then calls SliderRow and CheckboxRow, which write a changed
 * value straight into the caller's settings. Fullscreen is the exception: it is only asked for,
 * and the caller has to act on it.
 */
#include "desktop/SettingsPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/LookSettings.h"
#include "frontend/VolumeSettings.h"

namespace lapout {

namespace {

// DrawRows picks these by index, so a label added in the middle shifts the ones after it.
const char* const kLabels[] = {"Master",           "Effects",      "Ambience",         "Music",
                               "Fullscreen (F11)", "Screen shake", "Ghost of best win"};

}  // namespace

SettingsPanel::Rows SettingsPanel::DrawRows(VolumeSettings& levels, LookSettings& looks,
                                            bool fullscreen) {
    Rows rows;
    // The controls start after the widest label, measured in the font in use.
    float labelWidth = 0.0f;
    for (const char* label : kLabels)
        labelWidth = std::max(labelWidth, ImGui::CalcTextSize(label).x);
    labelWidth += ImGui::GetStyle().WindowPadding.x + 2.0f * ImGui::GetStyle().ItemSpacing.x;
    ImGui::TextDisabled("Sound");
    // The call stands to the right of |=, so a row is drawn even when an earlier one has changed;
    // with || it would be skipped.
    rows.levelsChanged |= SliderRow(kLabels[0], levels.master, labelWidth);
    rows.levelsChanged |= SliderRow(kLabels[1], levels.effects, labelWidth);
    rows.levelsChanged |= SliderRow(kLabels[2], levels.ambience, labelWidth);
    rows.levelsChanged |= SliderRow(kLabels[3], levels.music, labelWidth);
    ImGui::Separator();
    ImGui::TextDisabled("Screen");
    // A copy takes the tick, so the caller's own flag stays as it was.
    bool full = fullscreen;
    if (CheckboxRow(kLabels[4], full, labelWidth)) rows.toggleFullscreen = true;
    rows.looksChanged |= CheckboxRow(kLabels[5], looks.screenShake, labelWidth);
    rows.looksChanged |= CheckboxRow(kLabels[6], looks.ghost, labelWidth);
    return rows;
}

bool SettingsPanel::SliderRow(const char* label, float& value, float labelWidth) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(labelWidth);
    ImGui::SetNextItemWidth(-1.0f);
    // Shown and set in whole percent, as a player reads a volume.
    int percent = static_cast<int>(std::lround(value * 100.0f));
    // A value of 0.336 shows as 34% and stays 0.336 until the slider moves. The ## gives ImGui an
    // identity from the label without drawing it a second time.
    if (!ImGui::SliderInt((std::string("##") + label).c_str(), &percent, 0, 100, "%d%%"))
        return false;
    value = static_cast<float>(percent) / 100.0f;
    return true;
}

bool SettingsPanel::CheckboxRow(const char* label, bool& value, float labelWidth) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(labelWidth);
    return ImGui::Checkbox((std::string("##") + label).c_str(), &value);
}

}  // namespace lapout
