#pragma once

#include <string>

#include "platform/scene/OperationBinding.h"
#include "platform/ui/UIElement.h"

namespace lapout {

// A button bound to a public operation of a component, by name.
class UIButton : public UIElement {
  public:
    std::string label;
    OperationBinding onClick;

    // What a click does: traces "button" {label} and calls the bound
    // operation (through World::Invoke); a binding without a target calls on
    // this button's own object.
    void Press();
};

}  // namespace lapout
