#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "online/LockstepSchedule.h"

namespace lapout::test {
namespace {

using Slots = std::vector<std::uint8_t>;

// Slot 1's packets as a sender makes them: one per frame, each repeating
// the 64 frames before it.
std::uint64_t MaskFor(const std::vector<std::uint64_t>& presses, std::uint64_t through) {
    std::uint64_t mask = 0;
    for (std::uint64_t f : presses) {
        if (f <= through && through - f < 64) mask |= std::uint64_t{1} << (through - f);
    }
    return mask;
}

// Runs frames while they are ready and gives slot 0 (this machine) an
// empty input for each frame it is about to run.
std::vector<std::pair<std::uint64_t, Slots>> RunReady(LockstepSchedule& s, std::uint64_t upTo) {
    std::vector<std::pair<std::uint64_t, Slots>> ran;
    for (std::uint64_t f = s.LastRun() + 1; f <= upTo; ++f) {
        if (s.KnownThrough(0) < f) s.Give(0, f, false);
        if (!s.Ready(f)) break;
        const Slots presses = s.PressesAt(f);
        if (!presses.empty()) ran.emplace_back(f, presses);
        s.MarkRun(f);
    }
    return ran;
}

TEST(LockstepScheduleTest, APressLandsDFramesLaterOnEveryMachineOwnIncluded) {
    LockstepSchedule s(2, 4);
    s.Give(0, 1, true);
    s.Receive(1, 3, MaskFor({2}, 3));
    // Frames 1 to 4 need no input (presses made at 0 or before do not exist);
    // frame 5 needs frame 1 of both slots, frame 7 frame 3.
    for (std::uint64_t f = 1; f <= 7; ++f) {
        if (s.KnownThrough(0) < f) s.Give(0, f, false);
        ASSERT_TRUE(s.Ready(f)) << f;
        const Slots expected = f == 5 ? Slots{0} : f == 6 ? Slots{1} : Slots{};
        EXPECT_EQ(s.PressesAt(f), expected) << f;
        s.MarkRun(f);
    }
    EXPECT_FALSE(s.Ready(8));
    EXPECT_EQ(s.WaitingFor(8), Slots{1});
}

TEST(LockstepScheduleTest, PacketsInAnyOrderRepeatedOrStaleGiveTheSamePresses) {
    const std::vector<std::uint64_t> presses{3, 9, 10, 30};
    struct Case {
        const char* what;
        std::vector<std::uint64_t> packets;  // throughFrame of each packet, in arrival order
    };
    const std::vector<Case> cases{
        {"in order", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
        {"every third lost", {1,  2,  4,  5,  7,  8,  10, 11, 13, 14, 16, 17, 19,
                              20, 22, 23, 25, 26, 28, 29, 31, 32, 34, 35, 36}},
        {"fifteen in a row lost", {2, 17, 32, 36}},
        {"all but the last lost", {36}},
        {"reordered and repeated", {3, 1, 2, 2, 6, 4, 5, 5, 18, 9, 12, 36, 20, 33, 30, 36}},
        {"stale ones after new ones", {20, 36, 5, 3, 19, 1, 36}},
    };
    for (const Case& c : cases) {
        LockstepSchedule s(2, 4);
        std::vector<std::pair<std::uint64_t, Slots>> ran;
        for (std::uint64_t through : c.packets) {
            s.Receive(1, through, MaskFor(presses, through));
            for (auto& r : RunReady(s, 40)) ran.push_back(r);
        }
        const std::vector<std::pair<std::uint64_t, Slots>> expected{
            {7, {1}}, {13, {1}}, {14, {1}}, {34, {1}}};
        EXPECT_EQ(ran, expected) << c.what;
        EXPECT_EQ(s.KnownThrough(1), 36u) << c.what;
        EXPECT_EQ(s.LastRun(), 40u) << c.what;
    }
}

TEST(LockstepScheduleTest, AGapLongerThanAPacketsWindowWaitsUntilItIsFilled) {
    LockstepSchedule s(2, 4);
    s.Receive(1, 5, MaskFor({}, 5));
    s.Receive(1, 100, MaskFor({90}, 100));  // frames 6 to 36 never came
    EXPECT_EQ(s.KnownThrough(1), 5u);
    RunReady(s, 120);
    EXPECT_EQ(s.LastRun(), 9u);
    s.Receive(1, 36, MaskFor({}, 36));
    EXPECT_EQ(s.KnownThrough(1), 100u);
    EXPECT_EQ(RunReady(s, 120), (std::vector<std::pair<std::uint64_t, Slots>>{{94, {1}}}));
    EXPECT_EQ(s.LastRun(), 104u);
}

TEST(LockstepScheduleTest, ADelayChangeMovesPressesMadeFromItsFrameOn) {
    struct Case {
        std::uint32_t to;
        std::vector<std::pair<std::uint64_t, Slots>> landed;
    };
    // Slot 1 presses at 8, 9 and 10; the change is from frame 9 on.
    const std::vector<Case> cases{
        {4, {{12, {1}}, {13, {1}}, {14, {1}}}},
        {7, {{12, {1}}, {16, {1}}, {17, {1}}}},
        {2, {{11, {1}}, {12, {1}}}},  // 8+4 and 10+2 fall together on 12
    };
    for (const Case& c : cases) {
        LockstepSchedule s(2, 4);
        ASSERT_FALSE(s.ChangeDelay(9, c.to).has_value());
        EXPECT_EQ(s.DelayAt(8), 4u);
        EXPECT_EQ(s.DelayAt(9), c.to);
        s.Receive(1, 40, MaskFor({8, 9, 10}, 40));
        s.Receive(1, 24, MaskFor({8, 9, 10}, 24));
        s.Receive(1, 8, MaskFor({8, 9, 10}, 8));
        EXPECT_EQ(RunReady(s, 30), c.landed) << "to " << c.to;
    }
}

TEST(LockstepScheduleTest, ALongerDelayLetsFramesRunThatNobodysPressCanReach) {
    LockstepSchedule s(2, 4);
    ASSERT_FALSE(s.ChangeDelay(10, 8).has_value());
    s.Receive(1, 9, 0);
    // Frame 13 would need frame 9 (known); 14 to 17 fall in the gap the
    // longer delay opens; 18 needs frame 10.
    RunReady(s, 30);
    EXPECT_EQ(s.LastRun(), 17u);
}

TEST(LockstepScheduleTest, ADelayChangeTooLateOrTooLongIsRefused) {
    LockstepSchedule s(2, 4);
    s.Receive(1, 16, 0);
    s.Receive(1, 20, 0);
    RunReady(s, 20);
    ASSERT_EQ(s.LastRun(), 20u);
    // From 16 on at 4 -> 6: frame 20 = 16 + 4 has run with the old delay.
    EXPECT_TRUE(s.ChangeDelay(16, 6).has_value());
    EXPECT_EQ(s.DelayAt(16), 4u);
    // From 17 on: the first frame it moves is 21, not run yet.
    EXPECT_FALSE(s.ChangeDelay(17, 6).has_value());
    // The same delay again changes nothing and is never late.
    EXPECT_FALSE(s.ChangeDelay(3, 4).has_value());
    EXPECT_TRUE(s.ChangeDelay(40, LockstepSchedule::kMaxDelay + 1).has_value());
}

TEST(LockstepScheduleTest, APlayerWhoLeftNeverHoldsTheRaceUpAndPressesNoMore) {
    LockstepSchedule s(3, 4);
    s.Receive(1, 10, MaskFor({6}, 10));
    s.Receive(2, 8, 0);
    s.Receive(2, 20, MaskFor({12}, 20));
    RunReady(s, 30);
    EXPECT_EQ(s.LastRun(), 14u);
    EXPECT_EQ(s.WaitingFor(15), Slots{1});
    // The server says slot 1 is gone from frame 11 on; a late packet of its
    // frames after that is not believed.
    s.Leave(1, 11);
    s.Receive(1, 12, MaskFor({12}, 12));
    EXPECT_TRUE(s.HasLeft(1));
    const auto ran = RunReady(s, 30);
    EXPECT_EQ(ran, (std::vector<std::pair<std::uint64_t, Slots>>{{16, {2}}}));
    EXPECT_EQ(s.LastRun(), 24u);
}

TEST(LockstepScheduleTest, ALeavingPlayersLostLastPacketsComeWithTheLeave) {
    LockstepSchedule s(2, 4);
    for (std::uint64_t f = 1; f <= 40; ++f) s.Give(0, f, false);
    s.Receive(1, 20, MaskFor({}, 20));
    // Its packets through frame 36, with a press at 30, never arrived here;
    // the server relayed them elsewhere and hands them on with the leave.
    s.Leave(1, 37, std::uint64_t{1} << (36 - 30));
    const auto ran = RunReady(s, 44);
    EXPECT_EQ(ran, (std::vector<std::pair<std::uint64_t, Slots>>{{34, {1}}}));
    // A leave from a frame no live player can have reached yet fills nothing in.
    LockstepSchedule far(2, 4);
    far.Leave(1, std::uint64_t{1} << 39, ~std::uint64_t{0});
    EXPECT_TRUE(far.HasLeft(1));
}

TEST(LockstepScheduleTest, OwnWindowAndBadPacketsAreSafe) {
    LockstepSchedule s(2, 4);
    for (std::uint64_t f = 1; f <= 20; ++f) s.Give(0, f, f == 5 || f == 20);
    EXPECT_EQ(s.MaskThrough(0, 20), (1u << 0) | (1u << 15));
    EXPECT_EQ(s.MaskThrough(0, 3), 0u);
    EXPECT_FALSE(s.Receive(2, 10, 1));  // no such slot
    // A frame far beyond anything a live player can have made is dropped
    // instead of growing the schedule.
    EXPECT_FALSE(s.Receive(1, std::uint64_t{1} << 60, 0xffff));
    EXPECT_EQ(s.KnownThrough(1), 0u);
}

}  // namespace
}  // namespace lapout::test
