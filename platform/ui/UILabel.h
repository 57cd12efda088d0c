#pragma once

#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/ui/UIElement.h"

namespace lapout {

class UILabel : public UIElement {
  public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontScale = 1.0f;

    const std::string& Text() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // The same, for scene data: an animation event or a control can set a
    // label's text by name (the countdown's numbers).
    void ShowText(const std::string& t) { text = t; }
};

}  // namespace lapout
