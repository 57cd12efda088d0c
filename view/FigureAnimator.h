#pragma once

#include "platform/core/Math.h"
#include "view/FigurePose.h"

namespace lapout {

// What the game exposes about one runner in a drawn frame, as the figure's
// animation reads it: the runner's animation parameters and its velocity.
struct RunnerState {
    bool started = false;    // released at the countdown's end ("Start")
    bool air = false;        // "Air"
    bool slide = false;      // "Slide": pressed against a wall
    bool dance = false;      // "Dance": the winner
    float fallSpeed = 0.0f;  // "Fall speed" of the last landing, units per second
    Vec3 velocity;           // units per second
};

// Poses one runner figure frame by frame. It remembers what the runner did
// (the distance it covered, which way it faced, when it last landed or
// jumped in the air, which it is told), so the run cycle follows the ground
// covered rather than the clock, a landing squashes the figure for a moment,
// a second jump flips it, a turn reads as a quick spin, and a change of state
// blends instead of snapping.
class FigureAnimator {
  public:
    static constexpr float kStrideLength = 2.0f;  // world units per full run cycle
    static constexpr float kTurnDegreesPerSecond = 1100.0f;
    static constexpr float kLandingSeconds = 0.18f;
    static constexpr float kBlendSeconds = 0.12f;
    static constexpr float kFlipSeconds = 0.42f;

    // `time` is the game time of the drawn moment; `yawDegrees` the facing
    // the game gives the runner. Time that does not move on (a paused game)
    // holds the pose still.
    FigurePose Update(const RunnerState& state, Vec3 position, float yawDegrees, float time);
    // The runner landed at `time`: a short squash, as deep as "Fall speed" says.
    void Land(float time) { landedAt_ = time; }
    // The runner jumped in mid-air at `time`: a forward flip.
    void Flip(float time) { flipAt_ = time; }

    // The facing the figure is drawn with, turning toward the game's.
    float ShownYaw() const { return shownYaw_; }

  private:
    enum class Stance { Idle, Run, Rise, Fall, Slide, Dance };

    Stance StanceOf(const RunnerState& state) const;
    FigurePose Target(Stance stance, const RunnerState& state, float time) const;

    bool primed_ = false;
    Vec3 lastPosition_;
    float lastTime_ = 0.0f;
    float distance_ = 0.0f;
    float shownYaw_ = 0.0f;
    float landedAt_ = -100.0f;
    float flipAt_ = -100.0f;
    Stance stance_ = Stance::Idle;
    float stanceSince_ = -100.0f;
    FigurePose from_;
    FigurePose shown_;
};

}  // namespace lapout
