#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/GhostTrack.h"
#include "app/Main.h"
#include "app/Options.h"
#include "app/RaceRecorder.h"
#include "app/ReplayCommand.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayCodec.h"
#include "platform/replay/ReplayFile.h"
#include "race/PlaceManager.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

TEST(GhostTrack, FollowsTheRecordedRunnerWithoutDisturbingTheLiveRace) {
    Options options;
    options.assetsDir = LAPOUT_TEST_ASSETS;
    auto live = ReplayCommand::MakeRuntime(options, true);
    World& world = live->world();
    RaceRecorder recorder(*live, 60.0, true);
    world.LoadSceneNow(2);
    Autoplay::AttachToHumanRunner(world);
    std::vector<Vec3> path;
    const ObjectRef human = world.FindWithTag("Player")->Handle();
    for (int i = 0; i < 1200; ++i) {
        recorder.BeforeFrame();
        world.RunFrame(1.0 / 60.0);
        recorder.AfterFrame();
        path.push_back(human.Get()->Position());
    }
    const Replay replay = *recorder.Current();

    // Worked out beside the live race, as the window does at a race's load.
    const Ref<PlaceManager> referee = PlaceManager::instance;
    std::optional<GhostTrack> track;
    {
        GameSingletons ghostWorld;
        SingletonSwap swap(ghostWorld);
        auto ghostRuntime = ReplayCommand::MakeRuntime(options, false);
        track = GhostTrack::Record(*ghostRuntime, replay);
    }
    EXPECT_EQ(PlaceManager::instance, referee) << "the live race keeps its referee";
    ASSERT_TRUE(track.has_value());
    ASSERT_EQ(track->Frames(), path.size());
    for (std::size_t f = 0; f < path.size(); f += 97) {
        SCOPED_TRACE(f);
        EXPECT_EQ(track->After(f + 1)->position, path[f]);
    }
    EXPECT_EQ(track->After(0), nullptr);
    EXPECT_EQ(track->After(path.size() + 1), nullptr);
}

// A window left on a race stops recording at the longest a race is kept, so
// the file it leaves is one every reader takes. At 1 frame per second of
// recorded time the bound is 3600 frames, which runs in a moment.
TEST(RaceRecorder, StopsAtTheLongestARaceIsKept) {
    Options options;
    options.assetsDir = LAPOUT_TEST_ASSETS;
    auto live = ReplayCommand::MakeRuntime(options, true);
    RaceRecorder recorder(*live, 1.0, true);
    live->world().LoadSceneNow(2);
    Autoplay::AttachToHumanRunner(live->world());
    for (std::uint64_t i = 0; i < Replay::MaxFrames(1.0) + 50; ++i) {
        recorder.BeforeFrame();
        live->world().RunFrame(1.0 / 60.0);
        recorder.AfterFrame();
    }
    const Replay race = *recorder.Current();
    EXPECT_EQ(race.frames, Replay::MaxFrames(1.0));
    Replay again;
    std::string error;
    EXPECT_TRUE(ReplayCodec::Decode(ReplayCodec::Encode(race), "r", again, error)) << error;
}

// The window's ghost comes from a file anyone can change: one that fails its
// checks is dropped with a line naming it, fast, and the race goes on.
TEST(GhostTrack, ABestThatFailsItsChecksIsDroppedSayingWhy) {
    Options options;
    options.assetsDir = LAPOUT_TEST_ASSETS;
    test::TempDir dir;
    const auto best = dir.Path() / "level02.lapreplay";
    Replay race;
    {
        auto live = ReplayCommand::MakeRuntime(options, true);
        RaceRecorder recorder(*live, 60.0, true);
        live->world().LoadSceneNow(2);
        Autoplay::AttachToHumanRunner(live->world());
        for (int i = 0; i < 600; ++i) {
            recorder.BeforeFrame();
            live->world().RunFrame(1.0 / 60.0);
            recorder.AfterFrame();
        }
        race = *recorder.Current();
    }
    // Made a win of its own: the ghost checks that the race it runs ends so.
    Replay win = race;
    win.finished = true;
    win.result = {"Player1", true, 9.0};
    std::string error;
    ASSERT_TRUE(ReplayFile::Save(best, win, error)) << error;
    std::string text;
    {
        std::ifstream in(best);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* says;
    };
    const Case cases[] = {
        {"billions of frames", [](nlohmann::json& d) { d["frames"] = 300000000; },
         "damaged replay (frames must be"},
        {"another frame rate", [](nlohmann::json& d) { d["fps"] = 30.0; },
         "not a win of this level"},
        {"a win the race does not end with", [](nlohmann::json&) {}, "does not run the same here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = nlohmann::json::parse(text);
        c.change(doc);
        std::ofstream(best, std::ios::trunc) << doc.dump();
        std::string problem;
        EXPECT_FALSE(GhostTrack::OfBest(options, best, race, problem).has_value());
        EXPECT_EQ(problem.rfind(best.string() + ": ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    // An honest win, recorded by a run, gives its ghost.
    const auto won = dir.Path() / "won.lapreplay";
    {
        std::vector<std::string> args = {"lapout",           "--headless", "--scene",    "3",
                                         "--seed",           "5",          "--autoplay", "--assets",
                                         LAPOUT_TEST_ASSETS, "--record",   won.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        ASSERT_EQ(Main(static_cast<int>(argv.size()), argv.data(), WindowFrontend{}), 0);
        testing::internal::GetCapturedStdout();
    }
    Replay honest;
    ASSERT_TRUE(ReplayFile::Load(won, honest, error)) << error;
    ASSERT_TRUE(honest.finished && honest.result.humanWon) << "seed 5 on level 3 is a win";
    std::string none;
    const std::optional<GhostTrack> ghost = GhostTrack::OfBest(options, won, honest, none);
    EXPECT_TRUE(ghost.has_value()) << none;
    EXPECT_EQ(none, "");

    // No best at all is no trouble.
    std::string problem;
    EXPECT_FALSE(GhostTrack::OfBest(options, dir.Path() / "none.lapreplay", race, problem));
    EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace lapout
