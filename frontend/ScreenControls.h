#pragma once

#include <vector>

#include "frontend/CanvasLayout.h"
#include "frontend/WidgetWalk.h"

namespace lapout {

// Where the controls are on the screen this frame, for what the view puts
// around them: the band along the bottom that the controls, the hint and
// the ad banner fill (the camera frames the race above it, BandFraming), and
// the box of every control (the runners' tags keep off them). In screen
// pixels (window pixels on the desktop, CSS pixels on the page), y down.
struct ScreenControls {
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    // From the screen's bottom edge up to the top of the highest widget
    // anchored along the bottom.
    float bottomBand = 0.0f;
    std::vector<CanvasRect> controls;
    // Every other widget with words shown (the countdown, the lap line, a
    // call-out), which a tag would rather not cover either.
    std::vector<CanvasRect> labels;

    // The widgets as laid out on a canvas that the screen shows at `scale`
    // screen pixels per canvas pixel, its top-left corner at (`left`, `top`).
    // What sits along the bottom is what is anchored to the bottom edge and
    // shows something (the Jump button, the hint): a widget anchored to its
    // panel's foot inside the top half is not. A cover over the whole canvas
    // (a dialog's backdrop) is neither a control nor in the band.
    static ScreenControls Of(const std::vector<WidgetView>& views, float canvasHeight, float scale,
                             float left, float top, float screenWidth, float screenHeight);

    // A control the frontend draws beside the widgets (a corner button).
    void AddControl(const CanvasRect& box) { controls.push_back(box); }
    // A strip along the bottom, `pixels` tall (the ad banner).
    void AddBottomStrip(float pixels);
    // The band's share of the screen's height (0 on an empty screen).
    float BandShare() const;
};

}  // namespace lapout
