#pragma once

#include <imgui.h>

namespace lapout {

// A filled rectangle of the UI cleared straight into the window when its
// colour is opaque. Dear ImGui draws every pixel through one blended,
// textured shader: under llvmpipe about 230 instructions a pixel, where a
// scissored clear costs next to nothing, and the ad banner alone is 1280x56
// pixels at 720p (the frame of the first race took about 20 M instructions
// fewer, of 114 M).
// A colour with any transparency is drawn as ImGui would draw it.
class OpaqueFill {
  public:
    static void Add(ImDrawList& draw, const ImVec2& min, const ImVec2& max, ImU32 colour);
};

}  // namespace lapout
