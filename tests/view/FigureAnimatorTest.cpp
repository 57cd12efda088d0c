/*
 * Checks the poses FigureAnimator gives when a runner's state, position, yaw and time are fed to
 * it. The animator remembers earlier calls, so the tests build up a history with Update, often
 * through RunFor, and judge a later pose. Land and Flip are only given a moment; their effect is
 * read from the Update calls that follow.
 */
#include <gtest/gtest.h>

#include "view/FigureAnimator.h"

namespace lapout {
namespace {

RunnerState Running() {
    RunnerState s;
    s.started = true;
    s.velocity = {6.0f, -1.0f, 0.0f};
    return s;
}

// Feeds a runner moving at `speed` for `seconds` in steps of `step`.
FigurePose RunFor(FigureAnimator& a, float speed, float seconds, float step) {
    RunnerState s = Running();
    s.velocity.x = speed;
    FigurePose pose;
    // The margin keeps the last step when the summed t lands slightly above seconds; 0.5 s in 60
    // steps makes 61 updates, counting the one at t = 0.
    for (float t = 0.0f; t <= seconds + 1e-4f; t += step) {
        pose = a.Update(s, {speed * t, 0.5f, 0.0f}, 90.0f, t);
    }
    return pose;
}

TEST(FigureAnimator, TheStrideFollowsTheGroundCoveredNotTheClock) {
    // The same 3 units covered in 60 small steps or 20 larger ones end on the same step.
    FigureAnimator fine, coarse;
    const FigurePose a = RunFor(fine, 6.0f, 0.5f, 0.5f / 60.0f);
    const FigurePose b = RunFor(coarse, 6.0f, 0.5f, 0.5f / 20.0f);
    EXPECT_NEAR(a.hipLeft, b.hipLeft, 0.5f);
    EXPECT_NEAR(a.kneeRight, b.kneeRight, 0.5f);
    // Half a stride further, the legs have swapped.
    FigureAnimator half;
    // At 6 units a second the extra halfStride / 6 seconds cover half a stride. That need not be a
    // whole number of steps, so the run may stop up to 0.05 units short.
    const float halfStride = FigureAnimator::kStrideLength * 0.5f;
    const FigurePose c = RunFor(half, 6.0f, 0.5f + halfStride / 6.0f, 0.5f / 60.0f);
    EXPECT_NEAR(c.hipLeft, a.hipRight, 1.0f);
}

TEST(FigureAnimator, APausedGameHoldsThePose) {
    FigureAnimator a;
    RunFor(a, 6.0f, 0.3f, 1.0f / 60.0f);
    const FigurePose first = a.Update(Running(), {1.8f, 0.5f, 0.0f}, 90.0f, 0.3f);
    // Same time and place as the call before, so neither clock nor distance advances and the
    // values must match exactly.
    const FigurePose again = a.Update(Running(), {1.8f, 0.5f, 0.0f}, 90.0f, 0.3f);
    EXPECT_EQ(first.hipLeft, again.hipLeft);
    EXPECT_EQ(first.squash, again.squash);
}

TEST(FigureAnimator, ATurnIsAQuickSpinThatEndsFacingTheNewWay) {
    FigureAnimator a;
    RunFor(a, 6.0f, 0.2f, 1.0f / 60.0f);
    RunnerState s = Running();
    // From 90 to 270 is a half turn, which may go either way round, so only the size of what
    // remains is checked.
    const FigurePose start = a.Update(s, {1.3f, 0.5f, 0.0f}, 270.0f, 0.21f);
    EXPECT_GT(std::abs(start.turn), 150.0f) << "the figure still faces the old way";
    float t = 0.21f;
    FigurePose pose = start;
    // The position stays put for these 30 frames (0.5 s), so the spin has to run on time alone.
    for (int i = 0; i < 30; ++i) pose = a.Update(s, {1.3f, 0.5f, 0.0f}, 270.0f, t += 1.0f / 60.0f);
    EXPECT_NEAR(pose.turn, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.ShownYaw(), 270.0f);
}

TEST(FigureAnimator, ALandingSquashesAndASecondJumpFlipsForAMoment) {
    FigureAnimator a;
    RunnerState landed = Running();
    landed.fallSpeed = 12.0f;
    a.Update(landed, {0.0f, 0.5f, 0.0f}, 90.0f, 0.0f);
    a.Land(0.01f);
    EXPECT_LT(a.Update(landed, {0.1f, 0.5f, 0.0f}, 90.0f, 0.02f).squash, 0.95f);
    // The landing began at 0.01, so this moment is 0.01 s past its end.
    const float after = 0.02f + FigureAnimator::kLandingSeconds;
    EXPECT_FLOAT_EQ(a.Update(landed, {0.2f, 0.5f, 0.0f}, 90.0f, after).squash, 1.0f);

    RunnerState air = Running();
    air.air = true;
    air.velocity.y = 13.0f;
    a.Flip(after);
    const float mid = after + 0.5f * FigureAnimator::kFlipSeconds;
    EXPECT_GT(a.Update(air, {0.3f, 1.0f, 0.0f}, 90.0f, mid).flip, 90.0f);
    // A flip cut short by the ground does not carry on standing.
    EXPECT_EQ(a.Update(landed, {0.4f, 0.5f, 0.0f}, 90.0f, mid + 0.01f).flip, 0.0f);
}

TEST(FigureAnimator, EachStateHasItsOwnPose) {
    struct Case {
        const char* name;
        RunnerState state;
        bool (*reads)(const FigurePose&);
    };
    RunnerState rising = Running();
    rising.air = true;
    rising.velocity.y = 8.0f;
    RunnerState falling = Running();
    falling.air = true;
    falling.velocity.y = -8.0f;
    RunnerState sliding = Running();
    // With both flags set, the slide pose has to win over the falling one.
    sliding.air = sliding.slide = true;
    sliding.velocity = {0.0f, -4.0f, 0.0f};
    RunnerState dancing;
    dancing.started = dancing.dance = true;
    RunnerState waiting;  // on the start line
    const Case cases[] = {
        {"rising: knees tucked", rising, [](const FigurePose& p) { return p.kneeLeft > 60.0f; }},
        {"falling: arms out", falling, [](const FigurePose& p) { return p.armSpread > 45.0f; }},
        {"wall slide: leaning back, a hand up", sliding,
         [](const FigurePose& p) { return p.lean < 0.0f && p.shoulderLeft > 60.0f; }},
        {"dance: arms up", dancing, [](const FigurePose& p) { return p.shoulderLeft > 120.0f; }},
        {"start line: standing", waiting,
         [](const FigurePose& p) { return std::abs(p.hipLeft) < 20.0f && p.kneeLeft < 30.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureAnimator a;
        a.Update(c.state, {}, 90.0f, 0.0f);
        // The pose is judged after half a second in the state, and a fresh animator per case keeps
        // poses from carrying over.
        const FigurePose pose = a.Update(c.state, {}, 90.0f, 0.5f);
        EXPECT_TRUE(c.reads(pose));
    }
}

}  // namespace
}  // namespace lapout
