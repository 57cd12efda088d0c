/*
 * Clamps the fill amount, sending the scene's value through the same setter at creation.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>

namespace lapout {

void UIImage::SetFillAmount(float f) {
    fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void UIImage::OnCreate() {
    SetFillAmount(fillAmount);
}

}  // namespace lapout
