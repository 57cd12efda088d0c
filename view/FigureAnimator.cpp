/*
 * Turns what a runner is doing into the joint angles of its figure, one drawn frame after another.
 * Update measures time and distance since its last call, eases the shown yaw toward the given one,
 * picks a stance and takes that stance's pose from Target. It then layers the rest on top in a
 * fixed order: the blend from the earlier pose, the landing squash, the flip and the turn still to
 * make. The result stays in shown_, which answers calls while time stands still and is where the
 * next blend starts.
 */
#include "view/FigureAnimator.h"

#include <algorithm>
#include <cmath>

namespace lapout {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

FigurePose Blend(const FigurePose& a, const FigurePose& b, float t) {
    FigurePose p;
    p.hipLeft = Lerp(a.hipLeft, b.hipLeft, t);
    p.hipRight = Lerp(a.hipRight, b.hipRight, t);
    p.kneeLeft = Lerp(a.kneeLeft, b.kneeLeft, t);
    p.kneeRight = Lerp(a.kneeRight, b.kneeRight, t);
    p.shoulderLeft = Lerp(a.shoulderLeft, b.shoulderLeft, t);
    p.shoulderRight = Lerp(a.shoulderRight, b.shoulderRight, t);
    p.elbowLeft = Lerp(a.elbowLeft, b.elbowLeft, t);
    p.elbowRight = Lerp(a.elbowRight, b.elbowRight, t);
    p.armSpread = Lerp(a.armSpread, b.armSpread, t);
    p.lean = Lerp(a.lean, b.lean, t);
    p.headTilt = Lerp(a.headTilt, b.headTilt, t);
    p.bob = Lerp(a.bob, b.bob, t);
    p.squash = Lerp(a.squash, b.squash, t);
    // Turn and flip come from the target unblended. The stored pose carries the yaw lag and flip
    // angle of its own frame, and Update puts the current ones on after the blend, so mixing in
    // the old ones would count them again.
    p.turn = b.turn;
    p.flip = b.flip;
    return p;
}

// The shortest signed way from `from` to `to`, in (-180, 180].
float AngleBetween(float from, float to) {
    // fmod keeps the sign of the difference, so both ends need folding. From 350 to 10 the
    // difference is -340, which becomes 20. From 270 to 90 it is -180, which becomes 180, so a
    // half turn goes the positive way from either side.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Smooth(float t) {
    // The clamp lets callers pass a plain ratio of times, which runs past 1 once the effect is
    // over. The curve is flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

FigureAnimator::Stance FigureAnimator::StanceOf(const RunnerState& s) const {
    // The order of the tests is the priority: dancing wins over everything, and a slide counts
    // only in the air, so a runner touching a wall on the ground falls through to Idle or Run.
    if (s.dance) return Stance::Dance;
    if (s.slide && s.air) return Stance::Slide;
    if (s.air) return s.velocity.y > 0.0f ? Stance::Rise : Stance::Fall;
    // A runner still on the start line, or held against a wall on the ground.
    if (!s.started || std::fabs(s.velocity.x) < 0.1f) return Stance::Idle;
    return Stance::Run;
}

// Builds the full pose of one stance, without blending or one-off effects. Fields a case leaves
// alone keep the FigurePose defaults, such as a squash of 1.
FigurePose FigureAnimator::Target(Stance stance, const RunnerState& s, float time) const {
    FigurePose p;
    switch (stance) {
        case Stance::Idle: {
            // Weight on the front foot, breathing, ready to go.
            const float breath = std::sin(time * 2.4f);
            p.hipLeft = 14.0f;
            p.hipRight = -10.0f;
            p.kneeLeft = 18.0f;
            p.kneeRight = 12.0f;
            p.shoulderLeft = -12.0f;
            p.shoulderRight = 14.0f;
            p.elbowLeft = p.elbowRight = 35.0f;
            p.lean = 6.0f + 2.0f * breath;
            p.bob = 0.008f * breath;
            break;
        }
        case Stance::Run: {
            // One stride length is one full cycle, so the legs stop when the runner does. After
            // 0.5 units the phase is a quarter turn: the left hip is at 42, the right at -42 and
            // both knees at 12.
            const float phase = kTwoPi * distance_ / kStrideLength;
            const float swing = std::sin(phase);
            p.hipLeft = 42.0f * swing;
            p.hipRight = -42.0f * swing;
            // The knee folds most while its leg comes forward under the body.
            p.kneeLeft = 12.0f + 70.0f * std::max(0.0f, std::cos(phase));
            p.kneeRight = 12.0f + 70.0f * std::max(0.0f, -std::cos(phase));
            p.shoulderLeft = -45.0f * swing;
            p.shoulderRight = 45.0f * swing;
            p.elbowLeft = p.elbowRight = 80.0f;
            p.armSpread = 6.0f;
            p.lean = 14.0f;
            // The absolute value gives two rises per cycle, one for each step.
            p.bob = 0.035f * std::fabs(std::cos(phase));
            break;
        }
        case Stance::Rise: {
            // Knees tucked up, arms thrown back.
            p.hipLeft = 70.0f;
            p.hipRight = 35.0f;
            p.kneeLeft = 100.0f;
            p.kneeRight = 80.0f;
            p.shoulderLeft = p.shoulderRight = -35.0f;
            p.elbowLeft = p.elbowRight = 40.0f;
            p.armSpread = 30.0f;
            p.lean = 10.0f;
            p.squash = s.velocity.y > 20.0f ? 1.12f : 1.05f;
            break;
        }
        case Stance::Fall: {
            // Legs reaching for the ground, arms up for balance.
            p.hipLeft = 20.0f;
            p.hipRight = -8.0f;
            p.kneeLeft = 25.0f;
            p.kneeRight = 15.0f;
            p.shoulderLeft = 25.0f;
            p.shoulderRight = 10.0f;
            p.elbowLeft = p.elbowRight = 25.0f;
            p.armSpread = 65.0f;
            p.lean = -4.0f;
            p.headTilt = 12.0f;
            break;
        }
        case Stance::Slide: {
            // Facing the wall: one hand and one foot on it, leaning back, looking up.
            p.hipLeft = 65.0f;
            p.hipRight = 15.0f;
            p.kneeLeft = 95.0f;
            p.kneeRight = 25.0f;
            p.shoulderLeft = 95.0f;
            p.shoulderRight = 40.0f;
            p.elbowLeft = 15.0f;
            p.elbowRight = 50.0f;
            p.armSpread = 25.0f;
            p.lean = -16.0f;
            p.headTilt = -18.0f;
            break;
        }
        case Stance::Dance: {
            const float beat = time * 7.0f;
            // Splitting the sine into its positive and negative halves lifts one leg at a time,
            // while the other stays at its resting angle.
            p.hipLeft = 25.0f * std::max(0.0f, std::sin(beat));
            p.hipRight = 25.0f * std::max(0.0f, -std::sin(beat));
            p.kneeLeft = 10.0f + 40.0f * std::max(0.0f, std::sin(beat));
            p.kneeRight = 10.0f + 40.0f * std::max(0.0f, -std::sin(beat));
            p.shoulderLeft = 150.0f + 25.0f * std::sin(beat);
            p.shoulderRight = 150.0f - 25.0f * std::sin(beat);
            p.elbowLeft = p.elbowRight = 30.0f;
            p.armSpread = 30.0f;
            p.bob = 0.07f * std::fabs(std::sin(beat));
            p.lean = 0.0f;
            p.turn = 30.0f * std::sin(time * 3.5f);
            break;
        }
    }
    return p;
}

FigurePose FigureAnimator::Update(const RunnerState& state, Vec3 position, float yawDegrees,
                                  float time) {
    // On the first call, or when the clock has gone back, there is no earlier frame to measure
    // from. Yaw and pose are taken as they are, and since lastTime_ now equals time, dt is 0 and
    // the pose is returned at once.
    if (!primed_ || time < lastTime_) {
        primed_ = true;
        lastPosition_ = position;
        lastTime_ = time;
        shownYaw_ = yawDegrees;
        stance_ = StanceOf(state);
        shown_ = from_ = Target(stance_, state, time);
    }
    const float dt = time - lastTime_;
    if (dt <= 0.0f) return shown_;

    // The absolute value keeps the run cycle going forward when the runner heads toward -x.
    distance_ += std::fabs(position.x - lastPosition_.x);
    lastPosition_ = position;
    lastTime_ = time;

    // A turn is instant in the game; the figure spins round quickly instead.
    const float gap = AngleBetween(shownYaw_, yawDegrees);
    const float stepYaw = kTurnDegreesPerSecond * dt;
    // The last step lands exactly on the given yaw instead of swinging past it. At 60 frames per
    // second a step is about 18 degrees, so a half turn takes ten frames.
    shownYaw_ = std::fabs(gap) <= stepYaw ? yawDegrees : shownYaw_ + std::copysign(stepYaw, gap);

    const Stance stance = StanceOf(state);
    if (stance != stance_) {
        // Blending starts from the pose last shown, not from the old stance's target, so a change
        // in the middle of a blend doesn't jump.
        from_ = shown_;
        stance_ = stance;
        stanceSince_ = time;
    }
    FigurePose pose = Target(stance, state, time);
    const float blend = Smooth((time - stanceSince_) / kBlendSeconds);
    if (blend < 1.0f) pose = Blend(from_, pose, blend);

    const float sinceLanding = time - landedAt_;
    if (sinceLanding >= 0.0f && sinceLanding < kLandingSeconds && stance != Stance::Dance) {
        // The clamp keeps soft landings visible and hard ones from flattening the figure. A fall
        // speed of 12 gives a depth of 0.2: squash starts at 0.8 with 12 degrees more knee bend,
        // and is 0.9 with 6 degrees halfway through.
        const float depth = std::clamp(state.fallSpeed / 60.0f, 0.08f, 0.3f);
        const float left = 1.0f - sinceLanding / kLandingSeconds;
        pose.squash = 1.0f - depth * left;
        pose.kneeLeft += 60.0f * depth * left;
        pose.kneeRight += 60.0f * depth * left;
    }
    const float sinceFlip = time - flipAt_;
    // Touching the ground ends the flip early. A flip that runs its full time ends near 360, which
    // looks the same as the 0 that follows.
    if (sinceFlip >= 0.0f && sinceFlip < kFlipSeconds && state.air) {
        pose.flip = 360.0f * Smooth(sinceFlip / kFlipSeconds);
    }
    // The pose is relative to the game's facing, so the lag is added as a turn: facing 90 with 60
    // shown gives -30. It comes after the blend so that it isn't smoothed a second time.
    pose.turn += AngleBetween(yawDegrees, shownYaw_);
    shown_ = pose;
    return pose;
}

}  // namespace lapout
