#pragma once

namespace lapout {

// Where the window's panels (pause, friends, the online lobby) go: centred
// above the banner strip, which may show below them, `width` wide (unscaled
// pixels; never wider than the window) and never taller than the room left.
// Call just before the panel's ImGui::Begin.
class CentredPanel {
  public:
    static void Place(float windowWidth, float windowHeight, float scale, float width);
};

}  // namespace lapout
