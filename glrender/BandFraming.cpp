#include "glrender/BandFraming.h"

#include <algorithm>
#include <cmath>

namespace lapout {

float BandFraming::Share(float bandPixels, float screenPixels) {
    if (!(screenPixels > 0.0f) || !(bandPixels > 0.0f)) return 0.0f;  // NaN too
    return std::min(bandPixels / screenPixels, kMostShare);
}

Mat4 BandFraming::Apply(const Mat4& viewProjection, float share) {
    if (share == 0.0f) return viewProjection;
    // A move in clip space by `share` times w is a move by `share` on the
    // screen after the divide, whatever the depth: every point goes up alike.
    return Mat4::Translation({0.0f, share, 0.0f}) * viewProjection;
}

void BandFraming::SetBand(float share) {
    wanted_ = std::isfinite(share) ? std::clamp(share, 0.0f, kMostShare) : 0.0f;
}

void BandFraming::Update(float seconds, bool newScene) {
    if (newScene || !started_) {
        current_ = wanted_;
        started_ = true;
        return;
    }
    if (!(seconds > 0.0f)) return;
    const float keep = std::exp(-seconds / kFollowSeconds);
    current_ = wanted_ + (current_ - wanted_) * keep;
    // Close enough is there: the picture stops moving and may be kept.
    if (std::abs(current_ - wanted_) < 1.0e-4f) current_ = wanted_;
}

}  // namespace lapout
