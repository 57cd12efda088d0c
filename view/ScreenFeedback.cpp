/*
 * Keeps one countdown for the shake and one for the flash: OnEvent restarts them at full length,
 * Update runs them down to zero, and the two getters turn the time left into strength.
 */
#include "view/ScreenFeedback.h"

#include <algorithm>
#include <cmath>

namespace lapout {

void ScreenFeedback::SetShakeEnabled(bool enabled) {
    shakeEnabled_ = enabled;
    // Also ends a shake under way, so switching it on again does not resume it.
    if (!enabled) shakeLeft_ = 0.0f;
}

void ScreenFeedback::OnEvent(const FeedbackEvent& event) {
    if (event.kind == FeedbackEvent::Kind::Elimination && shakeEnabled_) {
        shakeLeft_ = kShakeSeconds;
    } else if (event.kind == FeedbackEvent::Kind::Win) {
        flashLeft_ = kFlashSeconds;
    }
}

void ScreenFeedback::Update(float dt) {
    if (dt <= 0.0f) return;
    clock_ += dt;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
}

void ScreenFeedback::Clear() {
    shakeLeft_ = 0.0f;
    flashLeft_ = 0.0f;
}

Vec3 ScreenFeedback::ShakeOffset() const {
    if (!shakeEnabled_ || shakeLeft_ <= 0.0f) return {};
    // Squaring the share left makes the shake fade fast: at half time it is a quarter of 0.22, or
    // 0.055.
    const float strength =
        kShakeUnits * (shakeLeft_ / kShakeSeconds) * (shakeLeft_ / kShakeSeconds);
    // Two unrelated frequencies per axis, so the shake does not read as a wobble.
    return {strength * std::sin(clock_ * 71.0f) * std::cos(clock_ * 23.0f),
            strength * std::sin(clock_ * 53.0f + 1.7f), 0.0f};
}

float ScreenFeedback::FlashAlpha() const {
    return kFlashAlpha * flashLeft_ / kFlashSeconds;
}

}  // namespace lapout
