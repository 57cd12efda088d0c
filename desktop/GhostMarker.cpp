/*
 * Draws the ghost's tag as flat 2D text over the 3D picture. The ghost's last shown position is
 * projected by hand through the camera matrix to window coordinates, and the tag fades with the
 * ghost's opacity.
 */
#include "desktop/GhostMarker.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "desktop/UiTheme.h"
#include "frontend/GhostFade.h"
#include "frontend/GhostRace.h"
#include "view/Mat4.h"

namespace lapout {

namespace {

// Below the ghost's centre, under its feet, in world units: the player's
// "You" tag sits above the head, and a ghost often runs where the player does.
constexpr float kBelow = 0.75f;

}  // namespace

void GhostMarker::Draw(ImDrawList& draw, const GhostRace& ghost, const Mat4& camera,
                       float windowWidth, float windowHeight, float scale) {
    const auto shown = ghost.LastShown();
    if (!shown || shown->opacity <= 0.0f) return;
    const Vec3 p{shown->position.x, shown->position.y - kBelow, shown->position.z};
    const Mat4& m = camera;
    // The matrix is stored by columns, with the translation in elements 12 to 14. Depth is not
    // needed, so that row is left out.
    const float cx = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    const float cy = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    const float cw = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    // At or behind the camera's plane the division below would fail or mirror the point into view.
    if (cw <= 0.0f) return;
    // Maps -1..1 to pixels, with y turned over as windows count downwards: in 1280x720, ratios of
    // 0.5 and 0.5 land at 960, 180.
    const float x = (cx / cw * 0.5f + 0.5f) * windowWidth;
    const float y = (0.5f - cy / cw * 0.5f) * windowHeight;
    if (x < 0.0f || x > windowWidth || y < 0.0f || y > windowHeight) return;

    const auto alpha = static_cast<int>(230.0f * shown->opacity);
    const ImU32 ink = IM_COL32(225, 238, 255, alpha);
    const ImU32 edge = IM_COL32(40, 60, 90, alpha);
    const std::string tag = GhostFade::Tag(shown->seconds);
    const float pixels = 0.65f * UiTheme::kBodyPixels * scale;
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, tag.c_str());
    const float padX = 7.0f * scale, padY = 2.0f * scale;
    // Centred on the point across, and hanging down from it.
    const ImVec2 box0(x - 0.5f * size.x - padX, y);
    const ImVec2 box1(x + 0.5f * size.x + padX, y + size.y + 2.0f * padY);
    draw.AddRectFilled(box0, box1, edge, 5.0f * scale);
    draw.AddText(font, pixels, ImVec2(box0.x + padX, box0.y + padY), ink, tag.c_str());
}

}  // namespace lapout
