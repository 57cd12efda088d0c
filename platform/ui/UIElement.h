#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lapout {

// Where a widget sits on screen. The frontend lays widgets out on a virtual
// canvas of 1280 x 720 at 16:9, scaled uniformly to the window and widened or
// heightened to the window's own aspect, so that the canvas's edges are the
// window's: `anchor` is a point of the parent's rectangle (0,0 top left, 1,1
// bottom right), `offset` moves the widget's top-left corner from it in
// canvas pixels, `size` is its width and height. A widget at (0, 0) of
// 1280 x 720 or more covers the whole window. A container (UIList) places
// its children itself, in sibling order.
class UIElement : public Component {
  public:
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 200.0f;
    float height = 40.0f;
};

}  // namespace lapout
