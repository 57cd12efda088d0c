#include "desktop/ScreenDimmer.h"

#include <imgui.h>

namespace lapout {

void ScreenDimmer::Draw(float windowWidth, float windowHeight) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    // Not NoBringToFrontOnFocus: ImGui puts such windows behind every other,
    // and this one has to cover the game's widgets. Taking no inputs, it never
    // comes in front of the panel after it.
    // No padding: ImGui clips a window's drawing to half its padding inside
    // its edges, which left a bright strip along the top and the left.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##dim", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar();
    ImGui::GetWindowDrawList()->AddRectFilled(
        ImVec2(0, 0), ImVec2(windowWidth, windowHeight),
        ImGui::ColorConvertFloat4ToU32(ImVec4(0.02f, 0.03f, 0.08f, kOpacity)));
    ImGui::End();
}

}  // namespace lapout
