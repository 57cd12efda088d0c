/*
 * Sorts laid-out widgets into boxes of controls and of labels, in screen pixels, and measures the
 * band they fill along the bottom. Of builds the whole record, AddBottomStrip may then raise the
 * band, and BandShare gives it as a fraction of the height.
 */
#include "frontend/ScreenControls.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UIElement.h"

namespace lapout {

namespace {

bool ShowsSomething(const WidgetView& view) {
    return view.image || view.button != nullptr || view.field != nullptr || view.label != nullptr;
}

bool AnchoredToTheFoot(const WidgetView& view, float canvasHeight) {
    const auto* element = view.object != nullptr ? view.object->GetComponent<UIElement>() : nullptr;
    // The anchor alone is not enough: on a canvas 720 high the widget must also start at 360 or
    // lower.
    return element != nullptr && element->anchorY >= 1.0f && view.rect.y >= 0.5f * canvasHeight;
}

}  // namespace

ScreenControls ScreenControls::Of(const std::vector<WidgetView>& views, float canvasHeight,
                                  float scale, float left, float top, float screenWidth,
                                  float screenHeight) {
    ScreenControls out;
    out.screenWidth = screenWidth;
    out.screenHeight = screenHeight;
    for (const WidgetView& view : views) {
        if (view.cover || view.fullCanvas || !ShowsSomething(view)) continue;
        const CanvasRect box{left + view.rect.x * scale, top + view.rect.y * scale,
                             view.rect.width * scale, view.rect.height * scale};
        if (view.button != nullptr || view.field != nullptr)
            out.controls.push_back(box);
        else if (view.label != nullptr)
            out.labels.push_back(box);
        // An image with no words counts here too, though it is in neither list. On a screen 800
        // high, a box whose top is at 600 makes a band of 200.
        if (AnchoredToTheFoot(view, canvasHeight))
            out.bottomBand = std::max(out.bottomBand, screenHeight - box.y);
    }
    out.bottomBand = std::clamp(out.bottomBand, 0.0f, std::max(screenHeight, 0.0f));
    return out;
}

void ScreenControls::AddBottomStrip(float pixels) {
    // Both are measured from the bottom edge, so the taller one counts, not their sum: a band of
    // 200 stays 200 with a strip of 50.
    bottomBand = std::clamp(std::max(bottomBand, pixels), 0.0f, std::max(screenHeight, 0.0f));
}

float ScreenControls::BandShare() const {
    return screenHeight > 0.0f ? bottomBand / screenHeight : 0.0f;
}

}  // namespace lapout
