#include "desktop/PlayerMarker.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "desktop/UiTheme.h"
#include "frontend/PlayerTag.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"
#include "view/Mat4.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

// Above the runner's centre, clear of its head, in world units.
constexpr float kAboveCentre = 0.9f;

struct ScreenPoint {
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;
};

ScreenPoint Project(const Mat4& m, Vec3 p, float width, float height) {
    const float cx = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    const float cy = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    const float cw = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    if (cw <= 0.0f) return {};  // behind the camera
    return {true, (cx / cw * 0.5f + 0.5f) * width, (0.5f - cy / cw * 0.5f) * height};
}

}  // namespace

void PlayerMarker::Draw(ImDrawList& draw, const World& world, const MotionHistory& motion,
                        const Mat4& camera, float alpha, float windowWidth, float windowHeight,
                        float scale) {
    const GameObject* human = world.FindWithTag("Player");
    if (human == nullptr || human->GetComponent<CharacterMovement>() == nullptr) return;
    const Vec3 at = motion.Position(*human, alpha) + Vec3{0.0f, kAboveCentre, 0.0f};
    const ScreenPoint p = Project(camera, at, windowWidth, windowHeight);
    if (!p.visible) return;
    // Kept on screen, so a runner thrown above the view still shows where it is.
    const float margin = 40.0f * scale;
    const float x = std::clamp(p.x, margin, windowWidth - margin);
    const float y = std::clamp(p.y, 2.0f * margin, windowHeight - margin);

    const ImU32 ink = IM_COL32(255, 255, 255, 255);
    const ImU32 edge = IM_COL32(10, 12, 24, 235);
    const float arrow = 11.0f * scale;
    const ImVec2 tip(x, y);
    const ImVec2 left(x - arrow, y - arrow * 1.3f);
    const ImVec2 right(x + arrow, y - arrow * 1.3f);
    draw.AddTriangleFilled(tip, left, right, ink);
    draw.AddTriangle(tip, left, right, edge, std::max(1.5f, 2.5f * scale));

    const float pixels = 0.75f * UiTheme::kBodyPixels * scale;
    ImFont* font = ImGui::GetFont();
    const std::string tag = PlayerTag::Text(world);
    const ImVec2 text = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, tag.c_str());
    const float padX = 8.0f * scale;
    const float padY = 3.0f * scale;
    const float bottom = y - arrow * 1.3f - 3.0f * scale;
    const ImVec2 box0(x - 0.5f * text.x - padX, bottom - text.y - 2.0f * padY);
    const ImVec2 box1(x + 0.5f * text.x + padX, bottom);
    draw.AddRectFilled(box0, box1, edge, 6.0f * scale);
    draw.AddRect(box0, box1, ink, 6.0f * scale, 0, std::max(1.0f, 2.0f * scale));
    draw.AddText(font, pixels, ImVec2(box0.x + padX, box0.y + padY), ink, tag.c_str());
}

}  // namespace lapout
