/*
 * Turns the tags that RunnerTags lays out into ImGui draw commands. Sizes are scaled first and
 * handed over with a text-measuring callback; each tag that comes back gives an arrow tip and a
 * box, drawn here as a triangle and a rounded label.
 */
#include "desktop/PlayerMarker.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "desktop/UiTheme.h"
#include "frontend/RunnerTags.h"
#include "view/Mat4.h"

namespace lapout {

void PlayerMarker::Draw(ImDrawList& draw, const World& world, const MotionHistory& motion,
                        const Mat4& camera, float alpha, const ScreenControls& screen,
                        float scale) {
    RunnerTags::Style style;
    style.textPixels = 0.75f * UiTheme::kBodyPixels * scale;
    style.padX = 8.0f * scale;
    style.padY = 3.0f * scale;
    style.arrow = 17.0f * scale;
    style.margin = 12.0f * scale;
    style.gap = 6.0f * scale;
    ImFont* font = ImGui::GetFont();
    // Has to use the same font and size as the AddText below, or the text would not fit its box. A
    // wrap width of 0 keeps the name on one line.
    const auto measure = [&](const std::string& text) {
        return font->CalcTextSizeA(style.textPixels, 1.0e9f, 0.0f, text.c_str()).x;
    };
    const float arrow = 11.0f * scale;
    for (const RunnerTag& tag :
         RunnerTags::Of(world, motion, camera, alpha, screen, style, measure)) {
        const ImU32 ink = IM_COL32(255, 255, 255, 255);
        const ImU32 edge = tag.player ? IM_COL32(10, 12, 24, 235) : IM_COL32(22, 58, 120, 235);
        // Screen y grows downwards. At scale 1 with the tip at 200, the base lies at 185.7 for a
        // tag above the runner and at 214.3 for one below.
        const float base = tag.below ? tag.tipY + arrow * 1.3f : tag.tipY - arrow * 1.3f;
        const ImVec2 tip(tag.tipX, tag.tipY);
        const ImVec2 left(tag.tipX - arrow, base);
        const ImVec2 right(tag.tipX + arrow, base);
        draw.AddTriangleFilled(tip, left, right, ink);
        draw.AddTriangle(tip, left, right, edge, std::max(1.5f, 2.5f * scale));

        const ImVec2 box0(tag.box.x, tag.box.y);
        const ImVec2 box1(tag.box.x + tag.box.width, tag.box.y + tag.box.height);
        draw.AddRectFilled(box0, box1, edge, 6.0f * scale);
        draw.AddRect(box0, box1, ink, 6.0f * scale, 0, std::max(1.0f, 2.0f * scale));
        draw.AddText(font, style.textPixels, ImVec2(box0.x + style.padX, box0.y + style.padY), ink,
                     tag.text.c_str());
    }
}

}  // namespace lapout
