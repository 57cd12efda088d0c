#pragma once

#include <vector>

#include "frontend/WidgetWalk.h"

namespace lapout {

class GameObject;

// Questions the sizing rules ask of a frame's widget views: what takes
// presses, what hangs under what, where a rectangle ends, and moving a
// widget with everything drawn on it.
class WidgetTree {
  public:
    static bool IsControl(const WidgetView& view);
    // Whether `object` is `ancestor` or hangs under it.
    static bool Under(const GameObject* object, const GameObject* ancestor);
    static float Right(const CanvasRect& r) { return r.x + r.width; }
    static float Bottom(const CanvasRect& r) { return r.y + r.height; }
    // Moves `root` and everything under it by (dx, dy) canvas pixels.
    static void MoveTree(std::vector<WidgetView>& views, const GameObject* root, float dx,
                         float dy);
    // A background with controls on it: the consent dialog's box, the result
    // panel; not one over the whole canvas.
    static bool IsPanel(const std::vector<WidgetView>& views, const WidgetView& view);
};

}  // namespace lapout
