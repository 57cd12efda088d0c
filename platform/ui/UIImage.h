#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIElement.h"

namespace lapout {

// A coloured rectangle, filled from the left by `fillAmount` (0 to 1): a
// background, a progress bar or a fade.
class UIImage : public UIElement {
  public:
    float fillAmount = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1; a value read from a scene file is clamped at creation.
    void SetFillAmount(float f);
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    void OnCreate() override;
};

}  // namespace lapout
