#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/GhostTrack.h"
#include "app/Options.h"
#include "app/RaceRecorder.h"
#include "app/ReplayCommand.h"
#include "platform/core/World.h"
#include "race/PlaceManager.h"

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

}  // namespace
}  // namespace lapout
