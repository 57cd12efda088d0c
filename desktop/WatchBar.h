#pragma once

#include "frontend/WatchControls.h"

namespace lapout {

// Watch mode's controls as the window draws them, along the bottom. It only
// draws and reports what was chosen; WatchMode acts on it.
class WatchBar {
  public:
    // The bar's height, in unscaled pixels.
    static constexpr float kHeight = 112.0f;

    static WatchControls::Choice Draw(const WatchControls::State& state, float windowWidth,
                                      float windowHeight, float scale);
};

}  // namespace lapout
