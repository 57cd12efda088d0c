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
    // Centred and no wider than its text, so the corner controls stay free.
    const float wrap = windowWidth * 0.7f;
    const ImVec2 extent = font->CalcTextSizeA(size, wrap, wrap, text.c_str());
    const float pad = 0.4f * size;
    const float left = 0.5f * (windowWidth - extent.x);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRectFilled(ImVec2(left - pad, 0.0f), ImVec2(left + extent.x + pad, extent.y + pad),
                        IM_COL32(150, 40, 30, 235), pad, ImDrawFlags_RoundCornersBottom);
    draw->AddText(font, size, ImVec2(left, 0.5f * pad), IM_COL32(255, 255, 255, 255), text.c_str(),
                  nullptr, wrap);
}

}  // namespace lapout
