#include "desktop/SaveNotice.h"

#include <imgui.h>

#include <algorithm>

#include "desktop/UiTheme.h"

namespace lapout {

void SaveNotice::Draw(const std::string& text, const UiTheme& theme, float windowWidth) {
    if (text.empty()) return;
    // A little smaller than body text: it must not hide the race.
    const float size = std::max(12.0f, 0.8f * UiTheme::kBodyPixels * theme.Scale());
    ImFont* font = theme.FontFor(size);
    const ImVec2 extent = font->CalcTextSizeA(size, windowWidth, windowWidth - 16.0f, text.c_str());
    const float height = extent.y + 12.0f;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRectFilled(ImVec2(0, 0), ImVec2(windowWidth, height), IM_COL32(150, 40, 30, 230));
    draw->AddText(font, size, ImVec2(std::max(8.0f, 0.5f * (windowWidth - extent.x)), 6.0f),
                  IM_COL32(255, 255, 255, 255), text.c_str(), nullptr, windowWidth - 16.0f);
}

}  // namespace lapout
