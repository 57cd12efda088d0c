#pragma once

#include <vector>

namespace lapout {

// How finely a frontend draws the world's picture, as a share of its drawing
// surface's width and height (the UI is drawn apart, at full size, and stays
// sharp). It starts at full size, or at half under a software renderer, and
// steps down while frames come slower than a display's 60 a second, until it
// reaches its floor; it never steps back up (that would only find the same
// slowness again).
class DrawScale {
  public:
    static constexpr float kSoftwareStart = 0.5f;
    static constexpr float kFloor = 0.3f;
    static constexpr float kStep = 0.8f;
    // Frames a decision looks at, and the median interval between them
    // (milliseconds) above which the picture gets smaller: under 55 a second.
    static constexpr int kWindow = 40;
    static constexpr double kSlowMs = 1000.0 / 55.0;
    // A longer gap is a pause of the page (a hidden tab, a debugger), not
    // the cost of a frame.
    static constexpr double kGapMs = 250.0;

    explicit DrawScale(bool software);
    // The time of each drawn frame in milliseconds; returns the scale to draw at.
    float Frame(double nowMs);
    float Scale() const { return scale_; }

  private:
    float scale_;
    double last_ = -1.0;
    std::vector<double> intervals_;
};

}  // namespace lapout
