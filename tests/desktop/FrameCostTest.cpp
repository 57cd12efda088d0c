#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "desktop/RedrawPolicy.h"
#include "desktop/SoundLoader.h"
#include "desktop/WorldScaleGovernor.h"

namespace lapout {
namespace {

// One frame as the loop asks: the world's part first, then the UI's.
struct Asked {
    bool shown;
    std::optional<std::uint64_t> world;  // none: the world moves
    std::uint64_t ui;
    double now;
    bool worldChanged;  // expected
    bool present;       // expected
};

TEST(RedrawPolicy, DrawsWhatChangedAndLeavesAStillFrameOnScreen) {
    const std::vector<Asked> frames = {
        {false, 1, 10, 0.00, true, true},     // the first frame is always drawn
        {false, 2, 10, 0.02, false, false},   // a hidden world may move: nothing shows
        {false, 3, 11, 0.03, false, true},    // the UI changed
        {true, 5, 11, 0.05, true, true},      // the world came out from under the cover
        {true, 5, 11, 0.07, false, false},    // paused: nothing moved
        {true, 5, 12, 0.08, false, true},     // a hover: the UI, over the kept world
        {true, std::nullopt, 12, 0.10, true, true},  // running again
        {true, std::nullopt, 12, 0.12, true, true},
        {true, 6, 12, 0.13, true, true},      // paused on another moment
        {true, 6, 12, 0.14, false, false},
        {true, 6, 12, 1.10, false, false},    // under the refresh since the last one shown
        {true, 6, 12, 1.14, true, true},      // the low-rate refresh
        {true, 6, 12, 1.15, false, false},
    };
    RedrawPolicy policy;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Asked& f = frames[i];
        EXPECT_EQ(policy.WorldChanged(f.shown, f.world, f.now), f.worldChanged) << "frame " << i;
        EXPECT_EQ(policy.Present(f.ui), f.present) << "frame " << i;
    }
    policy.Invalidate();  // the window was exposed or resized
    EXPECT_TRUE(policy.WorldChanged(true, 6, 1.16));
    EXPECT_TRUE(policy.Present(12));
    EXPECT_FALSE(policy.WorldChanged(true, 6, 1.17));
    EXPECT_FALSE(policy.Present(12));
}

TEST(RedrawPolicy, AFrameLeftUnpresentedWaitsARefreshUnlessThePacerWaits) {
    EXPECT_EQ(RedrawPolicy::IdleSeconds(60.0, 144), 0.0);
    EXPECT_DOUBLE_EQ(RedrawPolicy::IdleSeconds(0.0, 144), 1.0 / 144.0);
    EXPECT_DOUBLE_EQ(RedrawPolicy::IdleSeconds(0.0, 0), 1.0 / 60.0);
}

// Feeds `windows` half-second windows of frames that each take `ms` to draw
// at 60 fps in a window `height` pixels tall.
float Feed(WorldScaleGovernor& governor, double ms, int windows, int height = 1440) {
    float scale = governor.Scale();
    for (int i = 0; i < windows * WorldScaleGovernor::kWindowFrames; ++i)
        scale = governor.Update(ms / 1000.0, 60.0, 60, height);
    return scale;
}

TEST(WorldScaleGovernor, ShrinksWhenFramesNearTheirSlotAndGrowsBackSlowly) {
    WorldScaleGovernor governor(0.5f);  // in a 1440-pixel window 0.25 is 360 pixels
    EXPECT_FLOAT_EQ(Feed(governor, 12.0, 4), 0.5f) << "12 ms of 16.7 is room enough";
    EXPECT_FLOAT_EQ(Feed(governor, 16.0, 1), 0.5f * WorldScaleGovernor::kStep);
    EXPECT_FLOAT_EQ(Feed(governor, 16.0, 20), WorldScaleGovernor::kLeast) << "never below the least";
    // Calm frames: a step back only after kCalmWindowsToGrow windows of them.
    EXPECT_FLOAT_EQ(Feed(governor, 5.0, WorldScaleGovernor::kCalmWindowsToGrow - 1),
                    WorldScaleGovernor::kLeast);
    EXPECT_GT(Feed(governor, 5.0, 1), WorldScaleGovernor::kLeast);
    EXPECT_FLOAT_EQ(Feed(governor, 5.0, 40), 0.5f) << "never past the size it started at";
    // One slow frame in a window is not a slow window (the 90th percentile).
    for (int i = 0; i < WorldScaleGovernor::kWindowFrames; ++i)
        governor.Update(i == 3 ? 0.040 : 0.005, 60.0, 60, 1440);
    EXPECT_FLOAT_EQ(governor.Scale(), 0.5f);
    // Uncapped, the display's rate sets the slot: 12 ms misses 144 Hz.
    EXPECT_LT(
        [&] {
            float s = 0;
            for (int i = 0; i < WorldScaleGovernor::kWindowFrames; ++i)
                s = governor.Update(0.012, 0.0, 144, 1440);
            return s;
        }(),
        0.5f);
}

TEST(WorldScaleGovernor, APictureNeverGetsShorterThanTheSmallWindowsOne) {
    WorldScaleGovernor at1080(0.5f);
    EXPECT_FLOAT_EQ(Feed(at1080, 20.0, 20, 1080), 1.0f / 3.0f) << "360 of 1080 pixels";
    WorldScaleGovernor at720(0.5f);
    EXPECT_FLOAT_EQ(Feed(at720, 20.0, 20, 720), 0.5f) << "a 1280x720 window keeps its picture";
    EXPECT_FLOAT_EQ(Feed(at1080, 20.0, 1, 720), 0.5f) << "and so does a window made smaller";
}

Mix_Chunk* Fake(int n) {
    return reinterpret_cast<Mix_Chunk*>(static_cast<std::uintptr_t>(0x1000 + n));
}

TEST(SoundLoader, HandsEachQueuedClipOnceWaitingForItAndFreesWhatNobodyTook) {
    std::set<Mix_Chunk*> released;
    std::atomic<int> loads{0};
    {
        SoundLoader loader(
            [&](const std::string& file) {
                ++loads;
                SoundLoader::Loaded loaded;
                if (file == "missing.wav") {
                    loaded.error = "no such file";
                } else {
                    loaded.chunk = Fake(static_cast<int>(file.size()));
                }
                return loaded;
            },
            [&](Mix_Chunk* chunk) { released.insert(chunk); });
        loader.Queue("a", "a.wav");
        loader.Queue("a", "a.wav");  // queued twice, loaded once
        loader.Queue("long", "longer.wav");
        loader.Queue("gone", "missing.wav");
        loader.Queue("kept", "kept-for-later.wav");
        EXPECT_TRUE(loader.Has("a"));
        EXPECT_FALSE(loader.Has("b"));

        EXPECT_EQ(loader.Take("long").chunk, Fake(10)) << "waits for a clip still loading";
        EXPECT_EQ(loader.Take("a").chunk, Fake(5));
        EXPECT_FALSE(loader.Has("a")) << "taken once";
        const SoundLoader::Loaded gone = loader.Take("gone");
        EXPECT_EQ(gone.chunk, nullptr);
        EXPECT_EQ(gone.error, "no such file");
        EXPECT_EQ(loader.Take("b").chunk, nullptr) << "never queued";
        // "kept" is loaded after "gone", so by now it is or soon will be.
        while (!loader.Ready("kept")) {
        }
    }
    EXPECT_EQ(loads.load(), 4);
    EXPECT_EQ(released, (std::set<Mix_Chunk*>{Fake(18)})) << "only the clip nobody took";
}

}  // namespace
}  // namespace lapout

#endif
