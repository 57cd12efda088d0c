/*
 * Drives a RollbackStepper over small worlds and checks what escapes from it. The first test lets
 * the inputs lag, so that frames run on a guess and are run again, and compares log, trace, hook
 * calls and saves with a plain count from 1 to 60. The second fixes how far the stepper may run
 * past the last certain frame. Both steer it through one variable, `known`, which the stepper's
 * callbacks read by reference and the tests move between calls to AdvanceTo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RollbackStepper.h"
#include "platform/memory/WorldArena.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

constexpr double kStepperFrame = 1.0 / 60.0;

// Says each of its frames to everything outside the world: the log, the
// trace, the saved preferences.
class Chatty : public Component {
  public:
    // The count lives in the world, so it has to go back with a rollback; otherwise a frame run
    // twice would skip a number.
    int frames = 0;
    void OnFrame() override {
        ++frames;
        world().log().Info("frame " + std::to_string(frames));
        world().trace().Emit("chat", {{"n", frames}});
        if (PreferenceStore* store = world().preferences()) store->SetInt("chat", frames);
    }
};

// The callback keeps a reference, so the caller's variable must outlive the stepper.
RollbackStepper::Frames KnownThrough(const std::uint64_t& known) {
    RollbackStepper::Frames frames;
    frames.certain = [&known](std::uint64_t frame) { return frame <= known; };
    frames.apply = [](std::uint64_t, bool) {};
    frames.confirmed = [](std::uint64_t) {};
    return frames;
}

// Frames run on a prediction and run again reach nothing outside: every
// sink, hook and save sees each frame once, in order, as a straight run.
TEST(RollbackStepper, WhatLeavesTheWorldComesOnceFromCertainFramesOnly) {
    WorldArena arena(std::size_t{16} << 20);
    TestWorld test(1, &arena);
    World& world = test.world();
    std::vector<std::string> logged;
    std::vector<int> traced;
    std::vector<std::uint64_t> hooked;
    world.log().AddSink([&](const std::string& line) { logged.push_back(line); });
    world.trace().AddSink([&](const nlohmann::json& e) {
        if (e["ev"] == "chat") traced.push_back(e["n"].get<int>());
    });
    const HookToken hook = world.AddFrameHook([&](World& w) { hooked.push_back(w.FrameCount()); });
    world.CreateObject("chatty").AddComponent<Chatty>();

    std::uint64_t known = 0;
    RollbackStepper stepper(world, KnownThrough(known), 15);
    for (std::uint64_t now = 1; now <= 60; ++now) {
        // This is the last multiple of 7: while `now` goes from 7 to 13 it stays 7, and at 14 it
        // jumps to 14 and confirms a whole batch.
        known = now - now % 7;  // inputs 0 to 6 frames late
        stepper.AdvanceTo(now, kStepperFrame);
    }
    // The loop ends with 56 known (60 - 60 % 7), so frames 57 to 60 are still guesses until this
    // call.
    known = 60;
    ASSERT_TRUE(stepper.AdvanceTo(60, kStepperFrame));
    EXPECT_GT(stepper.stats().restores, 5u);
    EXPECT_GT(stepper.stats().predictedFrames, 30u);

    std::vector<std::string> wantLogged;
    std::vector<int> wantTraced;
    std::vector<std::uint64_t> wantHooked;
    for (int n = 1; n <= 60; ++n) {
        wantLogged.push_back("frame " + std::to_string(n));
        wantTraced.push_back(n);
        wantHooked.push_back(static_cast<std::uint64_t>(n));
    }
    EXPECT_EQ(logged, wantLogged);
    EXPECT_EQ(traced, wantTraced);
    EXPECT_EQ(hooked, wantHooked);
    EXPECT_EQ(world.trace().EventsNamed("pref_write").size(), 60u);
    EXPECT_EQ(test.prefs().GetInt("chat", 0), 60);
}

TEST(RollbackStepper, ItRunsNoFurtherThanItsWindowAndWithoutAnArenaWaitsForCertainFrames) {
    struct Case {
        const char* name;
        bool arena;
        std::uint64_t window;
        std::uint64_t head;  // where it stands asked for frame 40 with frames 1-10 certain
    };
    // The head is the last certain frame plus the window, 10 + 20 = 30, but without an arena the
    // window counts for nothing and it stays at 10.
    for (const Case c : {Case{"in an arena", true, 20, 30}, Case{"window 0", true, 0, 10},
                         Case{"no arena", false, 20, 10}}) {
        SCOPED_TRACE(c.name);
        WorldArena arena(std::size_t{16} << 20);
        TestWorld test(1, c.arena ? &arena : nullptr);
        std::uint64_t known = 10;
        RollbackStepper stepper(test.world(), KnownThrough(known), c.window);
        // False means that it stopped short of the frame asked for.
        EXPECT_FALSE(stepper.AdvanceTo(40, kStepperFrame));
        EXPECT_EQ(stepper.Head(), c.head);
        EXPECT_EQ(stepper.Confirmed(), 10u);
        EXPECT_EQ(test.world().FrameCount(), c.head);
        known = 40;
        EXPECT_TRUE(stepper.AdvanceTo(40, kStepperFrame));
        EXPECT_EQ(stepper.Confirmed(), 40u);
        EXPECT_EQ(test.world().FrameCount(), 40u);
    }
}

}  // namespace
}  // namespace lapout::test
