#pragma once

#include <cstdint>

namespace lapout {

// Decides which move hint a new player sees, frame by frame, from what the
// player's runner is doing. Each move's hint comes up when the moment for
// that move arises and is retired for good once the player has made the move;
// the owner keeps the retired moves between races. One more hint, not
// retired, comes up when the runner keeps sliding on a wall without jumping
// off it: that is a runner looping at the wall, launch pad, slide, pad,
// until it is out.
class HintCoach {
  public:
    enum class Hint { None, Jump, DoubleJump, WallJump, Stuck };

    // The runner as it stands this frame.
    struct Moment {
        bool racing = false;  // released, and neither out nor finished
        bool grounded = false;
        bool sliding = false;
        std::int32_t jumpsLeft = 0;
        std::int32_t jumpsMade = 0;
        std::int32_t wallJumpsMade = 0;
    };

    // Which moves the player has already made.
    struct Learned {
        bool jump = false;
        bool doubleJump = false;
        bool wallJump = false;
    };

    // Seconds a hint stays up after its moment has passed, so it can be read.
    static constexpr float kHold = 1.5f;
    // Seconds on walls without a wall jump that mean stuck: more than one
    // trip up and down the shaft of the shipped levels (about 2.4 s).
    static constexpr float kStuckSliding = 3.0f;
    // Seconds away from any wall after which the count starts again.
    static constexpr float kStuckForget = 4.0f;

    static const char* Text(Hint hint);

    HintCoach() = default;
    explicit HintCoach(Learned learned) : learned_(learned) {}

    // Takes this frame's moment, `dt` seconds after the last one, and returns
    // the hint to show now.
    Hint Update(const Moment& now, float dt);

    const Learned& learned() const { return learned_; }

  private:
    Hint Situation(const Moment& now) const;
    bool Retired(Hint hint) const;
    void Learn(const Moment& now);
    void WatchWall(const Moment& now, float dt);

    Learned learned_;
    Moment last_;
    bool seen_ = false;
    bool Stuck() const { return slidingTime_ >= kStuckSliding; }

    float slidingTime_ = 0.0f;
    float awayFromWall_ = 0.0f;
    Hint shown_ = Hint::None;
    float sinceMoment_ = 0.0f;  // since the shown hint's moment passed
};

}  // namespace lapout
