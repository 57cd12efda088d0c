#ifdef LAPOUT_HAS_DESKTOP

// A race played through the window's input layer (presses at real moments,
// held by the jump buffer, paid out by the fixed-step driver) replays to the
// very same race.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/RaceRecorder.h"
#include "app/ReplayPlayer.h"
#include "frontend/JumpBuffer.h"
#include "frontend/LogicDriver.h"
#include "platform/core/World.h"

namespace lapout {
namespace {

std::unique_ptr<GameRuntime> Runtime() {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.seed = 21;
    config.openUrls = false;
    auto runtime = std::make_unique<GameRuntime>(config);
    runtime->world().trace().SetRecording(true);
    return runtime;
}

std::vector<std::string> Lines(const Trace& trace) {
    std::vector<std::string> lines;
    for (const auto& e : trace.Events()) lines.push_back(e.dump());
    return lines;
}

TEST(ReplayInput, PressesThroughTheJumpBufferReplayToTheSameRace) {
    auto live = Runtime();
    World& world = live->world();
    RaceRecorder recorder(*live, 60.0);
    world.LoadSceneNow(4);
    LogicDriver driver;
    JumpBuffer jump;
    // Rendered frames of uneven length, and a press every 0.37 s of real
    // time: many land in the air with no jump left and are held until the
    // runner lands, or dropped when the hold runs out.
    const double frames[] = {0.007, 0.023, 0.0166, 0.031, 0.012};
    double real = 0.0;
    double nextPress = 4.5;
    for (int i = 0; world.Time() < 50.0f; ++i) {
        const double dt = frames[i % 5];
        real += dt;
        if (real >= nextPress) {
            jump.Press(world.Time());
            nextPress += 0.37;
        }
        driver.Advance(
            world, dt,
            [&] {
                jump.OfferTo(world);
                recorder.BeforeFrame();
            },
            [&] { recorder.AfterFrame(); });
    }
    std::optional<Replay> replay = recorder.Finish();
    ASSERT_TRUE(replay.has_value());
    ASSERT_GT(replay->inputs.Frames().size(), 20u);
    EXPECT_LT(replay->inputs.Frames().size(), static_cast<std::size_t>(50.0 / 0.37))
        << "some presses were refused";

    auto again = Runtime();
    ReplayPlayer player(*again, *replay);
    player.Prepare();
    again->world().trace().Clear();
    player.LoadScene();
    while (player.Step()) {
    }
    EXPECT_EQ(Lines(again->world().trace()), Lines(world.trace()));
}

}  // namespace
}  // namespace lapout

#endif
