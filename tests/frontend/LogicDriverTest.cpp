/*
 * Checks that real time handed to a LogicDriver turns into logic frames of 1/60 s, and that a
 * pause or a hold stops them. A Walker in a small test world shows the effect three ways: its
 * frame count, its position and a routine waiting on game time. The tests run some time, stop the
 * driver, let more real time pass, and compare the world before and after. Callbacks around each
 * frame also show that a stop asked for inside one takes effect before the next.
 */
#include <gtest/gtest.h>

#include "frontend/LogicDriver.h"
#include "platform/core/Routine.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// Moves its object every frame and finishes a half-second routine: both
// stand still exactly when game time does.
class Walker : public Component {
  public:
    bool routineDone = false;
    int frames = 0;
    // The half second counts in game time from creation, so routineDone tells whether about 30
    // logic frames have run.
    void OnCreate() override { StartRoutine(Wait()); }
    void OnFrame() override {
        ++frames;
        gameObject().SetPosition(gameObject().Position() + Vec3{1.0f, 0.0f, 0.0f});
    }

  private:
    Routine Wait() {
        co_await WaitSeconds{0.5f};
        routineDone = true;
    }
};

struct DriverFixture {
    test::TestWorld test;
    Walker* walker = nullptr;
    LogicDriver driver;

    DriverFixture() {
        GameObject& o = test->CreateObject("walker");
        walker = &o.AddComponent<Walker>();
        // Creation is run here so that the routine is already waiting before a test's first
        // Advance.
        test->RunCreation({walker});
    }
    // Real time in render frames of 1/120 s.
    void Real(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one. Real(0.25) makes 30 render frames, which is about 15 logic frames.
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i)
            driver.Advance(test.world(), 1.0 / 120.0);
    }
};

TEST(LogicDriver, PauseStopsGameTimeRoutinesAndMovement) {
    DriverFixture f;
    f.Real(0.25);
    const float time = f.test->Time();
    const auto frames = f.test->FrameCount();
    const float x = f.walker->gameObject().Position().x;
    // Without this the equalities below would also pass for a driver that never ran at all.
    EXPECT_GT(frames, 0u);

    f.driver.SetPaused(true);
    f.Real(3.0);  // far past the routine's due time, had time run on
    EXPECT_EQ(f.test->Time(), time);
    EXPECT_EQ(f.test->FrameCount(), frames);
    EXPECT_EQ(f.walker->gameObject().Position().x, x);
    EXPECT_FALSE(f.walker->routineDone);
}

TEST(LogicDriver, ResumeContinuesFromWhereItStopped) {
    DriverFixture f;
    f.Real(0.25);
    f.driver.SetPaused(true);
    f.Real(10.0);
    f.driver.SetPaused(false);
    const float resumedAt = f.test->Time();
    // The first frames after resuming are ordinary steps, not the paused time paid back.
    EXPECT_LE(f.driver.Advance(f.test.world(), 1.0 / 60.0), 1);
    // Together with the limit of one step above, this requires exactly one step: zero would leave
    // the difference at 0.
    EXPECT_NEAR(f.test->Time() - resumedAt, 1.0 / 60.0, 1e-4);
    f.Real(0.2);
    EXPECT_FALSE(f.walker->routineDone);  // only about 0.47 s of game time so far
    f.Real(0.1);
    EXPECT_TRUE(f.walker->routineDone);
    // Each logic frame moves the walker by 1, so x equals the count only if no frame was skipped
    // or run twice.
    EXPECT_EQ(static_cast<float>(f.walker->frames), f.walker->gameObject().Position().x);
}

TEST(LogicDriver, CallsAroundEachFrame) {
    DriverFixture f;
    std::vector<std::string> calls;
    // One call owes three steps. FrameCount rises between the two callbacks, so each pair shows n
    // before its frame and n + 1 after it.
    const int steps = f.driver.Advance(
        f.test.world(), 3.0 / 60.0,
        [&] { calls.push_back("before " + std::to_string(f.test->FrameCount())); },
        [&] { calls.push_back("after " + std::to_string(f.test->FrameCount())); });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 0", "after 1", "before 1", "after 2",
                                               "before 2", "after 3"}));
}

TEST(LogicDriver, PauseAskedInsideAFrameHoldsAtOnce) {
    DriverFixture f;
    const int steps =
        f.driver.Advance(f.test.world(), 4.0 / 60.0, {}, [&] { f.driver.SetPaused(true); });
    // Four steps were due; the pause set after the first drops the other three within the same
    // Advance.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(f.test->FrameCount(), 1u);
}

TEST(LogicDriver, HoldStopsTimeLikeAPauseAndEndsWithItsCondition) {
    DriverFixture f;
    bool holding = false;
    // The driver asks the condition again as it runs, so changing the local flag is enough to
    // start and end the hold.
    f.driver.HoldWhile([&] { return holding; });
    f.Real(0.25);
    const float time = f.test->Time();
    const auto frames = f.test->FrameCount();

    holding = true;
    f.Real(3.0);
    EXPECT_TRUE(f.driver.Held());
    EXPECT_FALSE(f.driver.Paused());  // not the player's pause
    EXPECT_EQ(f.test->Time(), time);
    EXPECT_EQ(f.test->FrameCount(), frames);
    EXPECT_FALSE(f.walker->routineDone);

    holding = false;
    EXPECT_LE(f.driver.Advance(f.test.world(), 1.0 / 60.0), 1);
    EXPECT_FALSE(f.driver.Held());
    EXPECT_NEAR(f.test->Time() - time, 1.0 / 60.0, 1e-4);
}

TEST(LogicDriver, HoldStartedInsideAFrameStopsTheNextOne) {
    DriverFixture f;
    bool holding = false;
    f.driver.HoldWhile([&] { return holding; });
    const int steps = f.driver.Advance(f.test.world(), 4.0 / 60.0, {}, [&] { holding = true; });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(f.test->FrameCount(), 1u);
    EXPECT_TRUE(f.driver.Held());
}

}  // namespace
}  // namespace lapout
