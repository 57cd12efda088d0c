/*
 * Collects draw times until a window is full, then judges them together and moves the scale by at
 * most one step. Until then the scale changes only if the floor rises above it.
 */
#include "desktop/WorldScaleGovernor.h"

#include <algorithm>

namespace lapout {

float WorldScaleGovernor::Update(double drawSeconds, double cap, int refreshRate,
                                 int windowHeight) {
    // With most_ at 0.5, a 1080-pixel window gives 360/1080, about 0.33.
    const float least =
        std::min(most_, std::max(kLeast, static_cast<float>(kLeastPictureHeight) /
                                             static_cast<float>(std::max(windowHeight, 1))));
    scale_ = std::max(scale_, least);  // the window may have shrunk
    window_.push_back(drawSeconds);
    if (static_cast<int>(window_.size()) < kWindowFrames) return scale_;
    const double rate = cap > 0.0 ? cap : refreshRate > 0 ? refreshRate : 60.0;
    const double budget = 1.0 / rate;
    // Index 27 of 30, so three slow frames alone cannot shrink the picture.
    const auto rank = window_.begin() + (kWindowFrames * 9) / 10;
    std::nth_element(window_.begin(), rank, window_.end());
    const double slow = *rank;
    window_.clear();
    if (slow > kShrinkShare * budget) {
        calmWindows_ = 0;
        scale_ = std::max(least, scale_ * kStep);
    } else if (slow < kGrowShare * budget && scale_ < most_) {
        if (++calmWindows_ >= kCalmWindowsToGrow) {
            calmWindows_ = 0;
            scale_ = std::min(most_, scale_ / kStep);
        }
    } else {
        // Times between the two shares restart the calm count, which keeps the scale from
        // swinging.
        calmWindows_ = 0;
    }
    return scale_;
}

}  // namespace lapout
