#include "desktop/OpaqueFill.h"

#include <cmath>
#include <cstdint>

#include "glrender/Gl.h"

namespace lapout {

namespace {

// The first pixel whose centre lies at or past `edge`: where the rasteriser
// starts a rectangle with that edge, and one past where it ends one.
int FirstPixel(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// Runs in order with ImGui's draw commands. The command's clip rectangle is
// the fill's (see Add); the colour travels in the callback's pointer, so
// nothing has to outlive the frame. Clearing a scissored rectangle is
// plain stores, where drawing it through ImGui's shader filters a texture
// for every pixel. The backend sets the scissor again before its next
// command, and every pass that clears sets its own colour.
void ClearRectangle(const ImDrawList*, const ImDrawCmd* command) {
    const ImDrawData* frame = ImGui::GetDrawData();
    const ImVec2 scale = frame->FramebufferScale;
    const ImVec2 origin = frame->DisplayPos;
    const float framebufferHeight = frame->DisplaySize.y * scale.y;
    const ImVec4 clip = command->ClipRect;
    const int x0 = FirstPixel((clip.x - origin.x) * scale.x);
    const int x1 = FirstPixel((clip.z - origin.x) * scale.x);
    const int y0 = FirstPixel(framebufferHeight - (clip.w - origin.y) * scale.y);
    const int y1 = FirstPixel(framebufferHeight - (clip.y - origin.y) * scale.y);
    if (x1 <= x0 || y1 <= y0) return;
    const auto colour =
        static_cast<ImU32>(reinterpret_cast<std::uintptr_t>(command->UserCallbackData));
    const ImVec4 rgba = ImGui::ColorConvertU32ToFloat4(colour);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(rgba.x, rgba.y, rgba.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void OpaqueFill::Add(ImDrawList& draw, const ImVec2& min, const ImVec2& max, ImU32 colour) {
    const bool opaque = (colour & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    if (!opaque) {
        draw.AddRectFilled(min, max, colour);
        return;
    }
    // The callback's command carries the clip rectangle current when it is
    // added: the fill's, cut to whatever already clips the list.
    draw.PushClipRect(min, max, true);
    draw.AddCallback(ClearRectangle, reinterpret_cast<void*>(static_cast<std::uintptr_t>(colour)));
    draw.PopClipRect();
}

}  // namespace lapout
