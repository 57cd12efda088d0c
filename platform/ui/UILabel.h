#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UIElement.h"

namespace lapout {

// One line of text in its rectangle, centred vertically and placed
// horizontally by `alignment`. Text wider than the rectangle is shortened
// with an ellipsis by the frontend.
class UILabel : public UIElement {
  public:
    enum class Alignment : std::int32_t { Left = 0, Center = 1, Right = 2 };

    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontScale = 1.0f;
    Alignment alignment = Alignment::Left;

    const std::string& Text() const { return text; }
    // Traces "label" {object, text}: what the player is shown, so a headless
    // run can be checked for it.
    void SetText(std::string t);
    // The same, for scene data: an animation event or a control can set a
    // label's text by name (the countdown's numbers).
    void ShowText(const std::string& t) { SetText(t); }
};

}  // namespace lapout
