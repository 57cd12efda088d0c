#pragma once

#include <vector>

#include "frontend/ScreenSizing.h"
#include "frontend/WidgetWalk.h"

namespace lapout {

// The sizing rules for a panel (a background with controls on it, as
// WidgetTree::IsPanel says): upright, it takes the middle of the screen at
// its full width; it keeps what grew on it on it and stays on the canvas,
// above the ad banner's band, closing up its gaps rather than scrolling.
class PanelFit {
  public:
    PanelFit(const ScreenSizing::Canvas& canvas, const SizingRules& rules)
        : canvas_(canvas), rules_(rules) {}

    void Centre(std::vector<WidgetView>& views) const;
    void Across(std::vector<WidgetView>& views) const;
    void Around(std::vector<WidgetView>& views) const;

  private:
    float ToCanvas(float px) const { return px / canvas_.scale; }
    void CloseUp(std::vector<WidgetView>& views, WidgetView& panel, float over) const;

    ScreenSizing::Canvas canvas_;
    SizingRules rules_;
};

}  // namespace lapout
