#include "hud/HintCoach.h"

namespace lapout {

const char* HintCoach::Text(Hint hint) {
    switch (hint) {
        case Hint::Jump:
            return "Space / tap to jump";
        case Hint::DoubleJump:
            return "Jump again in the air";
        case Hint::WallJump:
            return "Jump while sliding down a wall";
        case Hint::Stuck:
            return "Stuck? Jump while sliding down the wall";
        case Hint::None:
            break;
    }
    return "";
}

HintCoach::Hint HintCoach::Update(const Moment& now, float dt) {
    if (!seen_) {
        last_ = now;
        seen_ = true;
    }
    Learn(now);
    WatchWall(now, dt);
    last_ = now;

    const Hint moment = Situation(now);
    if (moment != Hint::None) {
        // A higher hint takes over at once; a lower one waits for the shown one to be read.
        if (shown_ == Hint::None || Retired(shown_) || moment >= shown_) {
            shown_ = moment;
            sinceMoment_ = 0.0f;
            return shown_;
        }
    }
    if (shown_ == Hint::None) return Hint::None;
    if (shown_ == moment)
        sinceMoment_ = 0.0f;
    else
        sinceMoment_ += dt;
    if (!now.racing || Retired(shown_) || sinceMoment_ > kHold) shown_ = Hint::None;
    return shown_;
}

// The hint whose moment this is, or None.
HintCoach::Hint HintCoach::Situation(const Moment& now) const {
    if (!now.racing) return Hint::None;
    if (now.sliding && !now.grounded) {
        if (Stuck()) return Hint::Stuck;
        if (!learned_.wallJump) return Hint::WallJump;
        return Hint::None;
    }
    // In the air after a jump, with one left to spend.
    if (!now.grounded && !now.sliding && now.jumpsLeft >= 1 && now.jumpsMade > 0 && learned_.jump &&
        !learned_.doubleJump) {
        return Hint::DoubleJump;
    }
    if (now.grounded && !learned_.jump) return Hint::Jump;
    return Hint::None;
}

bool HintCoach::Retired(Hint hint) const {
    switch (hint) {
        case Hint::Jump:
            return learned_.jump;
        case Hint::DoubleJump:
            return learned_.doubleJump;
        case Hint::WallJump:
            return learned_.wallJump;
        case Hint::Stuck:
            return !Stuck();
        case Hint::None:
            break;
    }
    return true;
}

void HintCoach::Learn(const Moment& now) {
    if (now.jumpsMade > last_.jumpsMade) {
        learned_.jump = true;
        // Two jumps spent without touching down or a wall: a jump in the air.
        if (now.jumpsLeft == 0) learned_.doubleJump = true;
    }
    if (now.wallJumpsMade > last_.wallJumpsMade) {
        learned_.wallJump = true;
        slidingTime_ = 0.0f;
    }
}

void HintCoach::WatchWall(const Moment& now, float dt) {
    if (!now.racing) return;
    if (now.sliding) {
        slidingTime_ += dt;
        awayFromWall_ = 0.0f;
    } else if ((awayFromWall_ += dt) > kStuckForget) {
        slidingTime_ = 0.0f;
    }
}

}  // namespace lapout
