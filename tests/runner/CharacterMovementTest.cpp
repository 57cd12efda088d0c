/*
 * Pins down how a runner moves frame by frame: falling, landing, jumps from the ground and off
 * walls, launches, the dance and the delayed start. Jump and highJump only leave a request that
 * the next step carries out, so the tests ask, step once, and then read velocity, budget,
 * animator, sounds or trace. Runners are created frozen and refuse new jumps until Unfreze, while
 * gravity and launches still act on them. The budget of two jumps is spent by steps and comes back
 * only through UpdateJumpCount.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "runner/CharacterMovement.h"
#include "tests/support/RunnerFixture.h"

namespace lapout::test {
namespace {

// With the fixture's gravity multiplier 0.1 and world gravity -9.81 a runner
// gains 0.981 u/s of fall speed per frame, whatever the frame's length.
constexpr float kFallPerFrame = 0.981f;

class CharacterMovementTest : public RunnerFixture {
  protected:
    // A frozen runner that has landed on a long floor: the first frame's
    // move touches the floor, the second frame's ground check lands.
    TestRunner RunnerOnFloor(bool movingRight = true) {
        // Long enough that a runner let go at x 0 does not reach an end during these tests.
        Floor(-100.0f, 100.0f, 0.0f);
        TestRunner r = AddRunner(OnFloor(0.0f, 0.0f), movingRight);
        Create();
        Step(2);
        EXPECT_TRUE(r.movement->IsGrounded());
        return r;
    }
    // Reads the animator's flag rather than the movement's isSliding, so waiting on it also checks
    // that the animator is told.
    bool Sliding(const TestRunner& r) const { return r.animator->GetBool("Slide"); }
    bool Landed(const TestRunner& r) const { return r.movement->IsGrounded(); }
};

// Yaw 90 faces +x and yaw 270 faces -x, the two directions a runner can run in.
TEST_F(CharacterMovementTest, CreationFreezesAndFacesTheStartingDirection) {
    TestRunner right = AddRunner({0.0f, 5.0f, 0.0f}, true);
    TestRunner left = AddRunner({3.0f, 5.0f, 0.0f}, false);
    Create();
    EXPECT_EQ(right.object->Yaw(), 90.0f);
    EXPECT_EQ(left.object->Yaw(), 270.0f);
    EXPECT_TRUE(right.movement->IsFrozen());
    EXPECT_TRUE(left.movement->IsFrozen());
    EXPECT_EQ(right.movement->JumpsLeft(), 2);
}

TEST_F(CharacterMovementTest, RandomIdleIdCoversZeroToThreeAndNeverFour) {
    std::set<std::int32_t> seen;
    // A fresh seed for each runner gives 64 separate draws. If the four ids are equally likely,
    // the chance of missing one is about 4 * 0.75^64, or 4 in a hundred million, and fixed seeds
    // make the outcome the same on every run.
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        world.random().Seed(seed);
        TestRunner r = AddRunner({0.0f, 5.0f, 0.0f});
        Create();
        seen.insert(r.animator->GetInteger("Random Idle ID"));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3}));
}

TEST_F(CharacterMovementTest, FrozenRunnerFallsLandsAndStaysPinnedToTheGround) {
    Floor(-5.0f, 5.0f, 0.0f);
    // Half a unit above its resting height: after 7 frames it has fallen
    // 0.981/60 * (1+...+7) = 0.458, the 8th frame's move reaches the floor, and
    // the 9th frame's ground check lands it with the fall speed of frame 8.
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f) + Vec3{0.0f, 0.5f, 0.0f});
    Create();
    world.trace().SetRecording(true);

    Step(8);
    EXPECT_TRUE(r.audio->Plays().empty());
    EXPECT_TRUE(r.animator->GetBool("Air"));
    Step();
    // The fall speed is handed over as a positive number, although the velocity itself points
    // down.
    EXPECT_NEAR(r.animator->GetFloat("Fall speed"), 8 * kFallPerFrame, 1e-4f);
    ASSERT_EQ(r.audio->Plays().size(), 1u);
    EXPECT_EQ(r.audio->Plays()[0].volume, 1.0f);
    EXPECT_FALSE(r.animator->GetBool("Air"));
    ASSERT_EQ(world.trace().EventsNamed("land").size(), 1u);
    EXPECT_NEAR(world.trace().EventsNamed("land")[0]["fallSpeed"].get<float>(), 7.848f, 1e-4f);

    const Vec3 rest = r.object->Position();
    // On the ground the downward speed is held at 1. If gravity kept adding up, it would be near
    // 59 after these 60 frames, and walking off an edge would start with that speed.
    Step(60);
    EXPECT_EQ(r.object->Position(), rest);
    EXPECT_EQ(r.movement->Velocity(), (Vec3{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(r.audio->Plays().size(), 1u);  // one landing, not one per frame
}

// Being frozen is checked when Jump is called, not when the step carries the jump out. That is why
// a request made just before Freze still goes through and still costs one jump.
TEST_F(CharacterMovementTest, FrozenRunnerRefusesJumpsButCarriesOutOneQueuedBeforeFreezing) {
    TestRunner r = RunnerOnFloor();
    Step();
    r.movement->Jump();
    EXPECT_FALSE(r.movement->JumpRequested());

    r.movement->Unfreze();
    r.movement->Jump();
    r.movement->Freze();
    Step();
    EXPECT_EQ(r.movement->Velocity(), (Vec3{0.0f, kJumpForce, 0.0f}));  // frozen: straight up
    EXPECT_EQ(r.movement->JumpsLeft(), 1);
}

TEST_F(CharacterMovementTest, WithoutARefillARunnerJumpsExactlyTwice) {
    TestRunner r = RunnerOnFloor();
    world.trace().SetRecording(true);
    r.movement->Unfreze();
    Step();
    // The second jump is made in the air, one frame after the first. Its speed is again exactly
    // kJumpForce, so a jump sets the upward speed and does not add to it.
    for (int jump = 0; jump < 2; ++jump) {
        r.movement->Jump();
        Step();
        EXPECT_EQ(r.movement->Velocity().y, kJumpForce);
    }
    EXPECT_EQ(r.movement->JumpsLeft(), 0);
    r.movement->Jump();
    EXPECT_FALSE(r.movement->JumpRequested());

    // Landing does not give the budget back.
    ASSERT_TRUE(StepUntil([&] { return Landed(r); }));
    r.movement->Jump();
    EXPECT_FALSE(r.movement->JumpRequested());
    EXPECT_EQ(world.trace().EventsNamed("jump").size(), 2u);

    r.movement->UpdateJumpCount();
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    r.movement->Jump();
    EXPECT_TRUE(r.movement->JumpRequested());
}

// A request is a single flag and the budget is charged in the step, so three calls cost one jump.
TEST_F(CharacterMovementTest, SeveralJumpCallsInOneFrameMakeOneJump) {
    TestRunner r = RunnerOnFloor();
    world.trace().SetRecording(true);
    r.movement->Unfreze();
    Step();
    r.movement->Jump();
    r.movement->Jump();
    r.movement->Jump();
    Step();
    EXPECT_EQ(r.movement->JumpsLeft(), 1);
    // One more step would bring out a request left over from the extra calls: the speed would be
    // kJumpForce again instead of 0.981 less.
    Step();
    EXPECT_NEAR(r.movement->Velocity().y, kJumpForce - kFallPerFrame, 1e-5f);  // no second jump
    const auto jumps = world.trace().EventsNamed("jump");
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0]["runner"], "Runner");
    EXPECT_EQ(jumps[0]["wallJump"], false);
    EXPECT_EQ(jumps[0]["jumpsLeft"], 1);
}

TEST_F(CharacterMovementTest, RunnerOnTheGroundStopsShortOfAWallAndPressesDown) {
    Floor(-5.0f, 5.0f, 0.0f);
    Wall(2.0f, 0.0f, 5.0f);
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    r.movement->Unfreze();
    ASSERT_TRUE(StepUntil([&] { return Sliding(r); }, 60));

    // The 0.45 ray from the centre finds the wall once the runner's face is
    // within 0.15 of it; at 0.1 per frame it stops 0.05 to 0.15 short.
    const Vec3 stop = r.object->Position();
    // The wall's near face is at x 2, and kHalfWidth leads from the runner's centre to its own
    // face. In steps of 0.1 the ray reaches 1.95 from x 1.5 and misses, then 2.05 from x 1.6 and
    // hits, which leaves a gap of about 0.1.
    const float gap = 2.0f - (stop.x + kHalfWidth);
    EXPECT_GT(gap, 0.0f);
    EXPECT_LE(gap, 0.15f + 1e-5f);
    Step(30);
    EXPECT_EQ(r.object->Position(), stop);
    EXPECT_EQ(r.movement->Velocity(), (Vec3{0.0f, -1.0f, 0.0f}));
    // Sliding means that a wall is close ahead, so it is true on the ground as well and does not
    // imply a fall.
    EXPECT_TRUE(r.movement->isSliding);
    EXPECT_TRUE(Sliding(r));
    EXPECT_FALSE(r.animator->GetBool("Air"));
}

TEST_F(CharacterMovementTest, FallAlongAWallIsCappedAtFourAndItsLandingReportsFour) {
    Floor(-5.0f, 1.99f, 0.0f);
    Wall(2.0f, 0.0f, 30.0f);
    // Face 0.1 from the wall, 10 units up.
    TestRunner r = AddRunner({2.0f - kHalfWidth - 0.1f, 10.0f, 0.0f});
    Create();
    Step(4);
    EXPECT_NEAR(r.movement->Velocity().y, -4 * kFallPerFrame, 1e-5f);  // -3.924: not capped yet
    Step();
    EXPECT_EQ(r.movement->Velocity().y, -4.0f);  // -4.905 capped

    // Holds the lowest, most negative speed seen in the air. Comparing it with -4 after the
    // landing shows that the cap held for the whole fall, not just on the fifth frame.
    float fastest = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        if (!r.movement->IsGrounded()) fastest = std::min(fastest, r.movement->Velocity().y);
        return Landed(r);
    }));
    EXPECT_EQ(fastest, -4.0f);
    EXPECT_EQ(r.animator->GetFloat("Fall speed"), 4.0f);
}

TEST_F(CharacterMovementTest, WallJumpsTurnTheRunnerAndCostBudgetUntilItIsStuck) {
    // A corridor 3 wide: the runner bounces from wall to wall until its two
    // jumps are spent, then stays on the right wall.
    Floor(-5.0f, 5.0f, 0.0f);
    // The first argument is the wall's left face and walls are 0.2 thick, so the inner faces lie
    // at -1.5 and 1.5.
    Wall(-1.7f, 0.0f, 10.0f);  // right face at -1.5
    Wall(1.5f, 0.0f, 10.0f);
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    world.trace().SetRecording(true);
    r.movement->Unfreze();
    ASSERT_TRUE(StepUntil([&] { return Sliding(r); }, 60));

    // Jumping while a wall is ahead turns the runner round: yaw goes from 90 to 270 and
    // movingRight flips, at the price of one jump like any other.
    r.movement->Jump();
    Step();
    EXPECT_EQ(r.object->Yaw(), 270.0f);
    EXPECT_FALSE(r.movement->movingRight);
    EXPECT_EQ(r.movement->JumpsLeft(), 1);
    EXPECT_EQ(r.movement->Velocity(),
              (Vec3{0.0f, kJumpForce, 0.0f}));  // straight up on the turning frame
    Step();
    EXPECT_EQ(r.movement->Velocity().x, -kMoveSpeed);
    const auto jumps = world.trace().EventsNamed("jump");
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0]["wallJump"], true);
    ASSERT_EQ(world.trace().EventsNamed("turn").size(), 1u);
    EXPECT_EQ(world.trace().EventsNamed("turn")[0]["yaw"], 270.0f);

    // Now it has crossed the corridor to the left wall, where the second jump turns it back to yaw
    // 90 and empties the budget.
    ASSERT_TRUE(StepUntil([&] { return Sliding(r); }, 120));
    r.movement->Jump();
    Step();
    EXPECT_EQ(r.object->Yaw(), 90.0f);
    EXPECT_EQ(r.movement->JumpsLeft(), 0);

    // Both conditions are needed: sliding starts while the runner is still coming down along the
    // wall, and its position settles only after the landing.
    ASSERT_TRUE(StepUntil([&] { return Sliding(r) && Landed(r); }, 240));
    // Refused on the empty budget, and since the turn is part of the wall jump, the runner cannot
    // get away from the wall either.
    r.movement->Jump();
    EXPECT_FALSE(r.movement->JumpRequested());
    const Vec3 stuck = r.object->Position();
    Step(30);
    EXPECT_EQ(r.object->Position(), stuck);
    EXPECT_EQ(r.object->Yaw(), 90.0f);
}

TEST_F(CharacterMovementTest, LaunchGivesThirtyWhateverTheBudgetAndAlsoWhenFrozen) {
    TestRunner r = RunnerOnFloor();
    Step();
    // A request for one launch: the step that carries it out clears the flag again, as checked
    // below.
    r.movement->highJump = true;  // frozen, full budget
    Step();
    EXPECT_EQ(r.movement->Velocity(), (Vec3{0.0f, 30.0f, 0.0f}));
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    EXPECT_FALSE(r.movement->highJump);

    ASSERT_TRUE(StepUntil([&] { return Landed(r); }));
    r.movement->Unfreze();
    r.movement->Jump();
    Step();
    r.movement->Jump();
    Step();
    ASSERT_EQ(r.movement->JumpsLeft(), 0);
    // The runner is in the air with both jumps spent, so neither ground nor budget is a condition
    // for a launch. The budget stays at 0 rather than dropping below it.
    r.movement->highJump = true;  // empty budget
    Step();
    EXPECT_EQ(r.movement->Velocity().y, 30.0f);
    EXPECT_EQ(r.movement->JumpsLeft(), 0);
}

TEST_F(CharacterMovementTest, JumpAndLaunchInOneFrameGiveThirtyCostOneAndPlayTwoJumpSounds) {
    TestRunner r = RunnerOnFloor();
    world.trace().SetRecording(true);
    r.movement->Unfreze();
    // RunnerOnFloor has already played a landing sound, so the new sounds are counted from here.
    const std::size_t landingSounds = r.audio->Plays().size();
    r.movement->Jump();
    r.movement->highJump = true;
    Step();
    // The launch decides the final speed, but the jump asked for in the same frame is still
    // carried out: it costs one of the two jumps and leaves its own sound and trace event.
    EXPECT_EQ(r.movement->Velocity().y, 30.0f);
    EXPECT_EQ(r.movement->JumpsLeft(), 1);
    ASSERT_EQ(r.audio->Plays().size(), landingSounds + 2);
    for (std::size_t i = landingSounds; i < r.audio->Plays().size(); ++i) {
        const AudioSource::Play& play = r.audio->Plays()[i];
        EXPECT_EQ(play.volume, 0.5f);
        EXPECT_EQ(play.clip->name.rfind("jump", 0), 0u) << play.clip->name;
    }
    EXPECT_EQ(world.trace().EventsNamed("jump").size(), 1u);
    EXPECT_EQ(world.trace().EventsNamed("launch").size(), 1u);
}

// The wall check follows the runner's yaw, not its running direction. The block's near face at z
// -0.4 is within the 0.45 ray once yaw is 180, and out of its path while the runner faces +x.
TEST_F(CharacterMovementTest, DancingRunnerFacesMinusZStandsStillAndLooksForWallsThere) {
    Floor(-5.0f, 5.0f, 0.0f);
    // A block 0.4 behind the runner's centre along -z, clear of its 0.6 deep box.
    Box({0.0f, 0.5f, -0.5f}, {2.0f, 1.0f, 0.2f});
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    Step();
    EXPECT_FALSE(r.movement->isSliding);  // facing +x the block is not ahead

    // Called before Unfreze, so that no frame is spent running along x. With the runner unfrozen,
    // it is the dance and not the freeze that keeps it standing still.
    r.movement->Dance();
    r.movement->Unfreze();
    const Vec3 before = r.object->Position();
    Step(10);
    EXPECT_EQ(r.object->Yaw(), 180.0f);
    // Dancing turns the body only; the side the runner was heading for is kept.
    EXPECT_TRUE(r.movement->movingRight);
    EXPECT_EQ(r.animator->TriggerCount("Dance"), 1u);
    EXPECT_EQ(r.movement->Velocity().x, 0.0f);
    EXPECT_EQ(r.movement->Velocity().z, 0.0f);
    EXPECT_EQ(r.object->Position(), before);
    EXPECT_TRUE(r.movement->isSliding);
    EXPECT_TRUE(Sliding(r));
}

struct FrameRateCase {
    const char* name;
    double frameTime;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const FrameRateCase& c, std::ostream* os) {
    *os << c.name;
}

class GravityPerFrameTest : public RunnerFixture,
                            public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(GravityPerFrameTest, FallSpeedGrowsPerFrameWhileDisplacementScalesWithFrameTime) {
    const double dt = GetParam().frameTime;
    // High up and with no floor in the world, so no landing resets the fall speed.
    TestRunner r = AddRunner({0.0f, 100.0f, 0.0f});
    Create();
    r.movement->Unfreze();
    const Vec3 start = r.object->Position();
    Step(3, dt);
    // Speeds -0.981, -1.962, -2.943 at every frame rate; the drop is their sum
    // times the frame time: 5.886 * dt. Running at 6 u/s covers 18 * dt.
    EXPECT_NEAR(r.movement->Velocity().y, -3 * kFallPerFrame, 1e-5f);
    // At 30 frames a second the three frames drop the runner 0.196 and carry it 0.6 along x; at
    // 120 it is 0.049 and 0.15, though the speed reached is the same.
    const Vec3 moved = r.object->Position() - start;
    EXPECT_NEAR(moved.y, -5.886 * dt, 1e-4);
    EXPECT_NEAR(moved.x, 18.0 * dt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GravityPerFrameTest,
                         ::testing::Values(FrameRateCase{"fps30", 1.0 / 30.0},
                                           FrameRateCase{"fps60", 1.0 / 60.0},
                                           FrameRateCase{"fps120", 1.0 / 120.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CharacterMovementTest, StartRunningReleasesWithinHalfASecondAndFiresStartOnce) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        world.random().Seed(seed);
        TestRunner r = AddRunner({10.0f * static_cast<float>(seed), 50.0f, 0.0f});
        Create();
        const float startedAt = world.Time();
        r.movement->StartRunning();
        // Still frozen right after the call, since the release comes from a later frame whatever
        // wait was drawn.
        EXPECT_TRUE(r.movement->IsFrozen());
        ASSERT_TRUE(StepUntil([&] { return !r.movement->IsFrozen(); }, 60));
        // Released at the first frame at or after the drawn wait (at most 0.5 s).
        EXPECT_LE(world.Time() - startedAt, 0.5f + static_cast<float>(kFrame) + 1e-4f)
            << "seed " << seed;
        EXPECT_EQ(r.animator->TriggerCount("Start"), 1u);
        // A second more, longer than the longest wait, to show that the start does not fire again.
        Step(60);
        EXPECT_EQ(r.animator->TriggerCount("Start"), 1u);
        world.Destroy(*r.object);
        Step();
    }
}

TEST_F(CharacterMovementTest, RunnerDestroyedDuringItsStartDelayIsNeverReleased) {
    TestRunner r = AddRunner({0.0f, 50.0f, 0.0f});
    // Never told to start, it shows that the pending release of the destroyed runner does not
    // reach another one, and that only one runner was removed.
    TestRunner other = AddRunner({5.0f, 50.0f, 0.0f});
    Create();
    r.movement->StartRunning();
    world.Destroy(*r.object);
    Step(60);  // the wait would have ended by now
    EXPECT_TRUE(other.movement->IsFrozen());
    EXPECT_EQ(world.FindAll<CharacterMovement>().size(), 1u);
}

}  // namespace
}  // namespace lapout::test
