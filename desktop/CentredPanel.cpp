/*
 * Sets the next ImGui window's position and size limits, keeping the banner's height free.
 */
#include "desktop/CentredPanel.h"

#include <imgui.h>

#include <algorithm>

#include "desktop/AdOverlay.h"

namespace lapout {

void CentredPanel::Place(float windowWidth, float windowHeight, float scale, float width) {
    const float free = windowHeight - AdOverlay::kBannerHeight * scale;
    // The pivot puts the panel's middle here: at scale 1, 720 high leaves 664, so y is 332.
    ImGui::SetNextWindowPos(ImVec2(0.5f * windowWidth, 0.5f * free), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    const float shown = std::min(width * scale, windowWidth * 0.96f);
    ImGui::SetNextWindowSizeConstraints(ImVec2(shown, 0.0f), ImVec2(shown, free * 0.96f));
}

}  // namespace lapout
