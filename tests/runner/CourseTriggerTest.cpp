/*
 * Places runners, or a bare crate, in or near direction triggers and launch pads and checks what
 * entering does to them. Each test adds its objects through the helpers, calls Create once and
 * then advances frames with Step. Entry is handled after the frame's move, so a turn shows at the
 * end of the same step, while a launch is only requested there and carried out by the runner's
 * next movement step.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "runner/CharacterMovement.h"
#include "runner/DirectionTrigger.h"
#include "runner/HighJumpPlatform.h"
#include "tests/support/RunnerFixture.h"

namespace lapout::test {
namespace {

// Runners are created standing inside the triggers, so the first frame's
// trigger collection enters them.
class CourseTriggerTest : public RunnerFixture {
  protected:
    CourseTriggerTest() { Floor(-10.0f, 10.0f, 0.0f); }

    // The direction is set before Create runs, so the trigger already has it when the first frame
    // collects entries.
    DirectionTrigger& DirectionAt(float x, DirectionTrigger::Direction direction) {
        GameObject& o = Trigger({x, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
        auto& trigger = o.AddComponent<DirectionTrigger>();
        trigger.direction = direction;
        Track(trigger);
        return trigger;
    }
    // A pad with its own animation controller.
    Animator& PadAt(float x) {
        // The animator is returned because its count of "Jump" triggers is how the tests see that
        // the pad reacted.
        GameObject& o = Trigger({x, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
        auto& animator = o.AddComponent<Animator>();
        Track(animator);
        Track(o.AddComponent<HighJumpPlatform>());
        return animator;
    }
    // A mover that is not a runner: a bare character controller.
    GameObject& CrateAt(float x) {
        // With no CharacterMovement on it, the crate gives the triggers a collider but no runner
        // to act on.
        GameObject& o = world.CreateObject("Crate");
        o.SetPosition(OnFloor(x, 0.0f));
        Track(o.AddComponent<CharacterController>());
        return o;
    }
};

// The danced values name the direction held before the dance. Dancing sets the yaw to 180 but
// leaves movingRight alone, so the two disagree and both have to be checked.
enum class Facing { right, left, dancedFromRight, dancedFromLeft };

struct DirectionCase {
    const char* name;
    Facing facing;
    DirectionTrigger::Direction direction;
    float yawAfter;
    bool movingRightAfter;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectionTriggerTest : public CourseTriggerTest,
                             public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTriggerTest, OnlyYawNinetyCountsAsFacingRight) {
    const DirectionCase& c = GetParam();
    DirectionAt(0.0f, c.direction);
    const bool startsRight = c.facing == Facing::right || c.facing == Facing::dancedFromRight;
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f), startsRight);
    Create();
    // Dancing has to fall between Create and Step, so that the trigger meets the runner at yaw 180
    // with movingRight still at its starting value.
    if (c.facing == Facing::dancedFromRight || c.facing == Facing::dancedFromLeft)
        r.movement->Dance();
    Step();
    EXPECT_EQ(r.object->Yaw(), c.yawAfter);
    EXPECT_EQ(r.movement->movingRight, c.movingRightAfter);
}

// The name generator turns each case name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionTriggerTest,
    ::testing::Values(
        DirectionCase{"rightThroughRightKept", Facing::right, DirectionTrigger::right, 90.0f, true},
        DirectionCase{"leftThroughLeftKept", Facing::left, DirectionTrigger::left, 270.0f, false},
        DirectionCase{"rightThroughLeftTurned", Facing::right, DirectionTrigger::left, 270.0f,
                      false},
        DirectionCase{"leftThroughRightTurned", Facing::left, DirectionTrigger::right, 90.0f, true},
        // A dancer (yaw 180) counts as facing left: a right trigger turns it,
        // and the turn flips the flag, so one that had run right ends up left.
        DirectionCase{"dancerFromRightThroughRightFlipsToLeft", Facing::dancedFromRight,
                      DirectionTrigger::right, 270.0f, false},
        DirectionCase{"dancerFromLeftThroughRightTurnsRight", Facing::dancedFromLeft,
                      DirectionTrigger::right, 90.0f, true},
        DirectionCase{"dancerThroughLeftKept", Facing::dancedFromRight, DirectionTrigger::left,
                      180.0f, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CourseTriggerTest, ColliderWithoutARunnerPassesBothTriggersUnchanged) {
    DirectionAt(0.0f, DirectionTrigger::left);
    Animator& pad = PadAt(0.0f);
    GameObject& crate = CrateAt(0.0f);
    Create();
    // Yaw 90 is what a left trigger turns in a runner, so an unchanged yaw shows that the crate
    // was passed over, not that it already faced left.
    crate.SetYaw(90.0f);
    Step();
    EXPECT_EQ(crate.Yaw(), 90.0f);
    EXPECT_EQ(pad.TriggerCount("Jump"), 0u);
}

TEST_F(CourseTriggerTest, PadLaunchesAFrozenRunnerOnItsNextMovementStep) {
    Animator& pad = PadAt(0.0f);
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    Step();  // entered after this frame's move
    EXPECT_TRUE(r.movement->highJump);
    EXPECT_EQ(pad.TriggerCount("Jump"), 1u);
    EXPECT_TRUE(r.movement->IsFrozen());
    // The freeze does not hold the launch back: this step consumes highJump while the runner still
    // has no sideways speed.
    Step();
    EXPECT_EQ(r.movement->Velocity(), (Vec3{0.0f, 30.0f, 0.0f}));
    // Both jumps remain available after the launch.
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    // Calling back() on an empty list is undefined, so the test stops here if nothing was played.
    ASSERT_FALSE(r.audio->Plays().empty());
    EXPECT_EQ(r.audio->Plays().back().volume, 0.5f);
}

TEST_F(CourseTriggerTest, TwoPadsEnteredInOneFrameGiveOneLaunch) {
    Animator& first = PadAt(-0.2f);
    Animator& second = PadAt(0.2f);
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    // Recording starts after Create, so only events from the two steps below are counted.
    world.trace().SetRecording(true);
    // The first step enters both pads and the second launches. highJump is a flag, not a counter,
    // so setting it twice still gives one launch.
    Step(2);
    EXPECT_EQ(first.TriggerCount("Jump"), 1u);
    EXPECT_EQ(second.TriggerCount("Jump"), 1u);
    EXPECT_EQ(world.trace().EventsNamed("launch").size(), 1u);
    EXPECT_EQ(r.movement->Velocity().y, 30.0f);
}

TEST_F(CourseTriggerTest, PadAnimationPlaysForEveryRunnerThatEnters) {
    Animator& pad = PadAt(0.0f);
    TestRunner a = AddRunner(OnFloor(-0.2f, 0.0f));
    TestRunner b = AddRunner(OnFloor(0.2f, 0.0f));
    Create();
    Step();
    EXPECT_EQ(pad.TriggerCount("Jump"), 2u);
    EXPECT_TRUE(a.movement->highJump);
    EXPECT_TRUE(b.movement->highJump);
}

TEST_F(CourseTriggerTest, RunnerRunningIntoALeftTriggerComesBackOut) {
    DirectionAt(3.0f, DirectionTrigger::left);
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));
    Create();
    // Runners start frozen and would never reach the trigger at 3 without this.
    r.movement->Unfreze();
    ASSERT_TRUE(StepUntil([&] { return !r.movement->movingRight; }, 60));
    EXPECT_EQ(r.object->Yaw(), 270.0f);
    Step(30);
    // The bound 2.5 is the trigger's centre, 3, less half of the 1 passed as its x size.
    EXPECT_LT(r.object->Position().x, 2.5f);  // running back towards the start
    EXPECT_EQ(r.movement->Velocity().x, -kMoveSpeed);
}

}  // namespace
}  // namespace lapout::test
