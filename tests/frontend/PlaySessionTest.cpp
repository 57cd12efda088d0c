/*
 * Runs whole play sessions over the real test assets, without a window or audible sound, to check
 * ghosts, pausing and restarting. Frontend wires a runtime, a race archive and a session together,
 * and its Frames helper advances the session and then calls AfterDraw, as a drawn frame would. One
 * test wins a race on autoplay and restarts to find the ghost; the other pauses a scene loaded
 * from a file and restarts it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "frontend/FrontendSound.h"
#include "frontend/PlaySession.h"
#include "frontend/RaceArchive.h"
#include "platform/core/World.h"
#include "race/GameManager.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// Discards every sound request and remembers only the last pause state, which is what the tests
// read.
class SilentSound : public FrontendSound {
  public:
    void PlayCue(const std::string&, Vec3, bool) override {}
    void StartLoop(std::uint64_t, const std::string&, Vec3, bool) override {}
    void StopLoop(std::uint64_t) override {}
    void StopLoops() override {}
    void SetMusic(const std::string&) override {}
    void Update(const World&) override {}
    void SetLevels(const VolumeSettings&) override {}
    void Pause(bool paused) override { this->paused = paused; }
    bool paused = false;
};

// A frontend's session over a fresh data folder, as the window runs it.
struct Frontend {
    explicit Frontend(bool autoplay) {
        options.assetsDir = LAPOUT_TEST_ASSETS;
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        config.dataDir = dir.Path();
        config.sharedAds = false;
        config.openUrls = false;
        runtime = std::make_unique<GameRuntime>(config);
        archive = std::make_unique<RaceArchive>(*runtime, dir.Path(), autoplay,
                                                RaceArchive::Writing::InFrame);
        play = std::make_unique<PlaySession>(*runtime, sound, autoplay);
        play->EnableReplays(archive.get(), options);
        play->Start();
    }
    // Drawn frames of 1/60 s, each followed by what comes after drawing.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            play->Advance(1.0 / 60.0);
            play->AfterDraw();
        }
    }

    // Members are destroyed in reverse order, so the session goes first, then the archive and
    // runtime it was given, and the temporary folder last. Keep the folder declared above whatever
    // is built on its path.
    test::TempDir dir;
    Options options;
    SilentSound sound;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<RaceArchive> archive;
    std::unique_ptr<PlaySession> play;
};

TEST(PlaySession, TheRaceAfterAWinOnALevelHasItsGhost) {
    Frontend frontend(true);
    World& world = frontend.runtime->world();
    world.LoadSceneNow(1);
    // Allows at most 120 seconds of game time, looking at the result after each second. The null
    // check covers moments when no GameManager exists.
    for (int second = 0; second < 120; ++second) {
        frontend.Frames(60);
        const GameManager* match = GameManager::instance.Get();
        if (match != nullptr && match->Result().phase == RacePhase::Won) break;
    }
    ASSERT_EQ(GameManager::instance.Get()->Result().phase, RacePhase::Won)
        << "autoplay wins level 1";
    EXPECT_FALSE(frontend.play->GhostRacing()) << "no best yet on the first race";

    // Restart is chosen from the pause, so the choice must also lift it; the frames after it let
    // the scene load and the new race begin.
    frontend.play->SetPaused(true);
    frontend.play->Choose(PauseChoices::Choice::Restart);
    EXPECT_FALSE(frontend.play->Paused());
    frontend.Frames(3);
    EXPECT_EQ(world.CurrentSceneIndex(), 1);
    EXPECT_TRUE(frontend.play->GhostRacing()) << "the win just run races along";
}

TEST(PlaySession, RestartLoadsTheSceneThatRunsAndPauseStopsTimeAndSound) {
    Frontend frontend(false);
    World& world = frontend.runtime->world();
    const std::string file = std::string(LAPOUT_TEST_ASSETS) + "/scenes/level01.json";
    world.LoadSceneFileNow(file);
    frontend.Frames(30);
    const std::uint64_t loads = world.SceneLoadCount();

    frontend.play->SetPaused(true);
    EXPECT_TRUE(frontend.sound.paused);
    // Taken after pausing, so ten more drawn frames must leave the count exactly here.
    const std::uint64_t frame = world.FrameCount();
    frontend.Frames(10);
    EXPECT_EQ(world.FrameCount(), frame) << "paused, no logic frame runs";

    frontend.play->Choose(PauseChoices::Choice::Restart);
    frontend.Frames(2);
    EXPECT_FALSE(frontend.sound.paused);
    // The path alone would be the same had the old scene simply gone on; a higher load count
    // proves it was loaded again.
    EXPECT_GT(world.SceneLoadCount(), loads);
    EXPECT_EQ(world.CurrentScenePath(), file) << "a scene file restarts as that file";
}

}  // namespace
}  // namespace lapout
