#include <gtest/gtest.h>

#include <optional>

#include "app/GameRuntime.h"
#include "frontend/AdHold.h"
#include "frontend/LogicDriver.h"
#include "platform/core/Routine.h"

namespace lapout {
namespace {

// Counts its frames and finishes a one-second routine: both stand still
// exactly when game time does.
class Ticker : public Component {
  public:
    int frames = 0;
    bool routineDone = false;
    void OnCreate() override { StartRoutine(Wait()); }
    void OnFrame() override { ++frames; }

  private:
    Routine Wait() {
        co_await WaitSeconds{1.0f};
        routineDone = true;
    }
};

GameRuntime::Config WindowConfig() {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.openUrls = false;
    config.ads.loadDelay = 0.25f;
    config.ads.rewardedDuration = 2.0f;
    config.ads.pacing = AdPacing::Settings::None();
    config.ads.autoClose = false;  // as in the window: the player closes the ad
    return config;
}

// The window's loop in miniature: render frames of 1/120 s, each first
// feeding the ad hold and then the logic driver.
struct WindowFixture {
    GameRuntime runtime{WindowConfig()};
    LogicDriver logic;
    AdHold hold{runtime, logic};
    Ticker* ticker = nullptr;
    std::optional<bool> rewardedCompleted;

    WindowFixture() {
        GameObject& o = runtime.world().CreateObject("ticker");
        ticker = &o.AddComponent<Ticker>();
        runtime.world().RunCreation({ticker});
        runtime.ads().Initialise();
    }
    void Real(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) {
            hold.Update(1.0 / 120.0);
            logic.Advance(runtime.world(), 1.0 / 120.0);
        }
    }
    void ShowRewarded() {
        runtime.ads().ShowRewardedVideo(
            [this](bool completed, const std::string&) { rewardedCompleted = completed; });
    }
};

TEST(AdHold, FullScreenAdStopsGameTimeWhileTheAdPlaysOnAndItsCloseArrives) {
    WindowFixture f;
    f.Real(0.5);  // past the load delay
    ASSERT_TRUE(f.runtime.ads().Ready(AdKind::Rewarded));
    f.ShowRewarded();
    ASSERT_TRUE(f.hold.AdOnScreen());
    const float time = f.runtime.world().Time();
    const int frames = f.ticker->frames;

    f.Real(1.0);
    EXPECT_TRUE(f.logic.Held());
    EXPECT_EQ(f.runtime.world().Time(), time);
    EXPECT_EQ(f.ticker->frames, frames);
    const auto halfway = f.runtime.ads().CurrentFullScreenAd();
    ASSERT_TRUE(halfway.has_value());
    EXPECT_NEAR(halfway->elapsed, 1.0f, 0.02f);  // the ad's progress runs on real time

    f.Real(1.5);  // past the video's end: a real second more than the routine needed
    EXPECT_FALSE(f.ticker->routineDone);
    EXPECT_GE(f.runtime.ads().CurrentFullScreenAd()->elapsed, 2.0f);
    EXPECT_FALSE(f.rewardedCompleted.has_value());

    f.runtime.ads().CloseFullScreenAd(true);  // the player's close
    f.Real(1.0 / 60.0);
    EXPECT_FALSE(f.logic.Held());
    ASSERT_TRUE(f.rewardedCompleted.has_value());
    EXPECT_TRUE(*f.rewardedCompleted);
    EXPECT_GT(f.ticker->frames, frames);
    // Game time goes on from where it stopped; the held time is not paid back.
    EXPECT_NEAR(f.runtime.world().Time() - time, 1.0 / 60.0, 1e-4);
    EXPECT_NEAR(f.runtime.AdClock() - f.runtime.world().Time(), 2.5f, 0.02f);
}

TEST(AdHold, PausedGameStopsTheAdToo) {
    WindowFixture f;
    f.Real(0.5);
    f.ShowRewarded();
    f.logic.SetPaused(true);
    f.Real(1.0);
    EXPECT_FLOAT_EQ(f.runtime.ads().CurrentFullScreenAd()->elapsed, 0.0f);
    f.logic.SetPaused(false);
    f.Real(0.5);
    EXPECT_NEAR(f.runtime.ads().CurrentFullScreenAd()->elapsed, 0.5f, 0.02f);
}

TEST(AdHold, WithoutAnyAdTheAdClockIsGameTimeExactly) {
    WindowFixture f;
    for (int i = 0; i < 240; ++i) {
        f.Real(1.0 / 120.0);
        ASSERT_EQ(f.runtime.AdClock(), f.runtime.world().Time());
    }
    EXPECT_FALSE(f.logic.Held());
}

}  // namespace
}  // namespace lapout
