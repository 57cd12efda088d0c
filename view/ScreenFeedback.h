#pragma once

#include "view/FrameScene.h"

namespace lapout {

// The whole-screen side of feedback: a short shake of the camera when a
// runner is eliminated (which a player may switch off) and a white flash
// when the race is won.
class ScreenFeedback {
  public:
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeUnits = 0.22f;  // at its strongest, world units
    static constexpr float kFlashSeconds = 0.45f;
    static constexpr float kFlashAlpha = 0.7f;

    void SetShakeEnabled(bool enabled);
    bool ShakeEnabled() const { return shakeEnabled_; }

    void OnEvent(const FeedbackEvent& event);
    void Update(float dt);
    void Clear();

    // Where to move the camera's eye and target this frame.
    Vec3 ShakeOffset() const;
    // How much of the frame the flash covers, 0 to 1.
    float FlashAlpha() const;

  private:
    bool shakeEnabled_ = true;
    float shakeLeft_ = 0.0f;
    float flashLeft_ = 0.0f;
    float clock_ = 0.0f;
};

}  // namespace lapout
