#include "desktop/WorldScaleGovernor.h"

#include <algorithm>

namespace lapout {

float WorldScaleGovernor::Update(double drawSeconds, double cap, int refreshRate) {
    window_.push_back(drawSeconds);
    if (static_cast<int>(window_.size()) < kWindowFrames) return scale_;
    const double rate = cap > 0.0 ? cap : refreshRate > 0 ? refreshRate : 60.0;
    const double budget = 1.0 / rate;
    const auto rank = window_.begin() + (kWindowFrames * 9) / 10;
    std::nth_element(window_.begin(), rank, window_.end());
    const double slow = *rank;
    window_.clear();
    if (slow > kShrinkShare * budget) {
        calmWindows_ = 0;
        scale_ = std::max(kLeast, scale_ * kStep);
    } else if (slow < kGrowShare * budget && scale_ < most_) {
        if (++calmWindows_ >= kCalmWindowsToGrow) {
            calmWindows_ = 0;
            scale_ = std::min(most_, scale_ / kStep);
        }
    } else {
        calmWindows_ = 0;
    }
    return scale_;
}

}  // namespace lapout
