#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include <vector>

#include "frontend/FramePacer.h"
#include "frontend/FrameRateSetting.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A pacer on a hand-driven clock: each frame "renders" for a given time,
// then waits; the test sees when every frame began.
struct PacedFrames {
    Clock::time_point now{};
    FramePacer pacer{100.0, [this] { return now; }, [this](Clock::time_point t) { now = t; }};

    std::vector<long> Run(const std::vector<std::chrono::milliseconds>& renderTimes) {
        std::vector<long> starts;
        for (const auto render : renderTimes) {
            starts.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch())
                    .count());
            now += render;
            pacer.Wait();
        }
        return starts;
    }
};

TEST(FramePacer, FastFramesWaitForTheirSlotAndASlowOneIsNotMadeUpFor) {
    PacedFrames f;  // 10 ms slots
    EXPECT_EQ(f.Run({2ms, 2ms, 2ms}), (std::vector<long>{0, 2, 12}))
        << "the first frame sets the rhythm from when it ends";
    // The 15 ms frame begun at 32 ends at 47, past its slot at 42: the next
    // begins at once, and the one after it in the old rhythm, at 52.
    EXPECT_EQ(f.Run({2ms, 15ms, 2ms, 2ms, 2ms}), (std::vector<long>{22, 32, 47, 52, 62}));
    // Begun at 72, ended at 97, a whole slot past 82: the rhythm begins again.
    EXPECT_EQ(f.Run({25ms, 2ms, 2ms}), (std::vector<long>{72, 97, 107}));
}

TEST(FramePacer, WithoutACapNothingWaits) {
    PacedFrames f;
    f.pacer.SetCap(0.0);
    EXPECT_EQ(f.Run({1ms, 1ms, 1ms}), (std::vector<long>{0, 1, 2}));
}

TEST(FrameRateSetting, ChoicesComeBackAndStrangeStoredValuesMeanMatchTheDisplay) {
    for (const int choice : FrameRateSetting::kChoices) {
        MemoryPreferenceStore store;
        FrameRateSetting{choice}.Save(store);
        EXPECT_EQ(FrameRateSetting::Load(store).value, choice);
    }
    for (const int stored : {45, -7, 100000}) {
        MemoryPreferenceStore store;
        store.SetInt(FrameRateSetting::kKey, stored);
        EXPECT_EQ(FrameRateSetting::Load(store).value, FrameRateSetting::kMatchDisplay) << stored;
    }
    MemoryPreferenceStore store;
    store.SetString(FrameRateSetting::kKey, "fast");
    EXPECT_EQ(FrameRateSetting::Load(store).value, FrameRateSetting::kMatchDisplay);
}

TEST(FrameRateSetting, MatchingTheDisplayCapsAtItsRateOnlyWhenVsyncIsMissing) {
    const FrameRateSetting display{FrameRateSetting::kMatchDisplay};
    EXPECT_TRUE(display.WantsVsync());
    EXPECT_EQ(display.Cap(0, false), 60.0) << "an unknown display counts as 60 Hz";
    EXPECT_EQ(display.Cap(144, false), 144.0);
    EXPECT_GT(display.Cap(60, true), 60.0) << "with vsync the cap is a backstop that never binds";
    EXPECT_LT(display.Cap(60, true), 62.0);
    const FrameRateSetting thirty{30};
    EXPECT_FALSE(thirty.WantsVsync());
    EXPECT_EQ(thirty.Cap(60, false), 30.0);
    const FrameRateSetting unlimited{FrameRateSetting::kUnlimited};
    EXPECT_FALSE(unlimited.WantsVsync());
    EXPECT_EQ(unlimited.Cap(60, false), 0.0);
}

}  // namespace
}  // namespace lapout

#endif
