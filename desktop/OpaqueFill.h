#pragma once

#include <imgui.h>

namespace lapout {

// A filled rectangle of the UI drawn without blending when its colour is
// opaque. Dear ImGui blends every pixel it draws, and under software GL
// blending is most of what the UI costs (about 140 instructions a pixel
// with llvmpipe); the ad banner alone is 1280x56 of them at 720p. A colour
// with any transparency is drawn as ImGui would draw it.
class OpaqueFill {
  public:
    static void Add(ImDrawList& draw, const ImVec2& min, const ImVec2& max, ImU32 colour);
};

}  // namespace lapout
