#pragma once

#include <string>
#include <utility>

#include "platform/ui/UIElement.h"

namespace lapout {

// A text field the player types into.
class UIInputField : public UIElement {
  public:
    std::string text;
    std::string placeholder;

    const std::string& Text() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace lapout
