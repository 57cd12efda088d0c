/*
 * Gathers usable frame intervals into separate batches and shrinks the scale by one step when a
 * full batch has too high a median.
 */
#include "frontend/DrawScale.h"

#include <algorithm>

namespace lapout {

DrawScale::DrawScale(bool software) : scale_(software ? kSoftwareStart : 1.0f) {
    intervals_.reserve(kWindow);
}

float DrawScale::Frame(double nowMs) {
    const double interval = last_ < 0.0 ? -1.0 : nowMs - last_;
    last_ = nowMs;
    if (interval <= 0.0 || interval > kGapMs || scale_ <= kFloor) return scale_;
    intervals_.push_back(interval);
    if (static_cast<int>(intervals_.size()) < kWindow) return scale_;
    const auto middle = intervals_.begin() + kWindow / 2;
    std::nth_element(intervals_.begin(), middle, intervals_.end());
    // From 1.0 the sixth slow batch would give about 0.262, so max holds it at 0.3.
    if (*middle > kSlowMs) scale_ = std::max(kFloor, scale_ * kStep);
    intervals_.clear();
    return scale_;
}

}  // namespace lapout
