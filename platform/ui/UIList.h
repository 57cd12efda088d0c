#pragma once

#include "platform/ui/UIElement.h"

namespace lapout {

// A container that stacks its active children top to bottom in sibling order
// (index 0 first), `spacing` canvas pixels apart.
class UIList : public UIElement {
  public:
    float spacing = 4.0f;
};

}  // namespace lapout
