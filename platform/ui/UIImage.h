#pragma once

#include "platform/ui/UIElement.h"

namespace lapout {

// A coloured rectangle, filled from the left by `fillAmount` (0 to 1): a
// background, a progress bar or a fade.
class UIImage : public UIElement {
public:
    float fillAmount = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = f; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
};

}  // namespace lapout
