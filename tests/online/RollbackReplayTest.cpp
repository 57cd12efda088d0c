#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "online/RaceStateHash.h"
#include "online/RemoteRunner.h"
#include "online/RollbackStepper.h"
#include "online/RoomRunner.h"
#include "online/RoomSeating.h"
#include "platform/memory/ArenaScope.h"
#include "platform/scene/SceneError.h"
#include "runner/CharacterMovement.h"

namespace lapout::test {
namespace {

constexpr double kReplayFrame = 1.0 / 60.0;
constexpr std::uint8_t kSeatedPlayers = 6;
// Past the countdown and through the first jumps, walls and launch pads.
constexpr std::uint64_t kReplayFrames = 1500;

// Each slot's jumps: its own rhythm, from the end of the countdown on.
bool SlotPresses(std::uint8_t slot, std::uint64_t frame) {
    return frame > 190 && (frame * 7 + slot * 13) % 45 == 0;
}

// One machine's race of a level with six players seated, its trace as the
// lines a trace file would get, and its state hash every 60 frames.
class SeatedRace {
  public:
    explicit SeatedRace(std::int32_t level) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        config.sharedAds = false;
        config.openUrls = false;
        config.worldArenaBytes = std::size_t{64} << 20;
        runtime_ = std::make_unique<GameRuntime>(config);
        World& world = runtime_->world();
        world.trace().AddSink([this](const nlohmann::json& e) { lines_.push_back(e.dump()); });
        world.random().Restore(1234 + static_cast<std::uint64_t>(level), 0);
        world.RestoreClock({0, 0.0f, 0.0});
        RoomSeating seating{{"Ann", "Bob", "Cy", "Di", "Ed", "Flo"}, 0};
        const HookToken seated = world.AddSceneDocumentHook(
            [seating](nlohmann::json& doc, const std::string& path, std::int32_t) {
                const std::string error = seating.Apply(doc, path);
                if (!error.empty()) throw SceneError(path, error);
            });
        world.LoadSceneNow(level);
    }

    World& world() { return runtime_->world(); }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::uint64_t>& hashes() const { return hashes_; }

    // Presses what slot `slot` does at `frame`, as the online race does.
    void Press(std::uint8_t slot) {
        CharacterMovement* runner = RoomRunner::BySlot(world(), kSeatedPlayers)[slot];
        if (runner == nullptr) return;
        if (auto* remote = runner->gameObject().GetComponent<RemoteRunner>()) {
            remote->Press();
        } else {
            runner->Jump();
        }
    }
    void AfterCertain(std::uint64_t frame) {
        if (frame % RaceStateHash::kEveryFrames == 0) hashes_.push_back(RaceStateHash::Of(world()));
    }

  private:
    GameSingletons singletons_;
    SingletonSwap swap_{singletons_};
    std::unique_ptr<GameRuntime> runtime_;
    std::vector<std::string> lines_;
    std::vector<std::uint64_t> hashes_;
};

void RunStraight(SeatedRace& race) {
    for (std::uint64_t frame = 1; frame <= kReplayFrames; ++frame) {
        const ArenaScope inside(race.world().arena());
        for (std::uint8_t slot = 0; slot < kSeatedPlayers; ++slot)
            if (SlotPresses(slot, frame)) race.Press(slot);
        race.world().RunFrame(kReplayFrame);
        race.AfterCertain(frame);
    }
}

// The same race on a machine whose others' inputs arrive late, by a lag that
// changes from frame to frame and at times passes the window (so the race
// also waits). Predicted frames press nothing for the others, and now and
// then press for one who did not: every wrong guess must be undone.
RollbackStepper::Stats RunRolledBack(SeatedRace& race) {
    std::uint64_t known = 0;
    RollbackStepper::Frames frames;
    frames.certain = [&](std::uint64_t frame) { return frame <= known; };
    frames.apply = [&](std::uint64_t frame, bool certain) {
        for (std::uint8_t slot = 0; slot < kSeatedPlayers; ++slot) {
            const bool own = slot == 0;
            const bool wrongGuess = !certain && slot == 3 && frame % 17 == 0;
            if ((SlotPresses(slot, frame) && (certain || own)) || wrongGuess) race.Press(slot);
        }
    };
    frames.confirmed = [&](std::uint64_t frame) { race.AfterCertain(frame); };
    RollbackStepper stepper(race.world(), frames, 15);
    for (std::uint64_t now = 1; stepper.Confirmed() < kReplayFrames; ++now) {
        // Packets every few frames, each a different time on the way, and
        // every 300 frames half a second of silence.
        const bool silent = now % 300 >= 250;
        const std::uint64_t lag = now * 37 % 11;
        if (!silent && now % 4 == 0 && now > lag)
            known = std::min(kReplayFrames, std::max(known, now - lag));
        stepper.AdvanceTo(std::min(now, kReplayFrames), kReplayFrame);
    }
    return stepper.stats();
}

TEST(RollbackReplay, RestoringAndRunningAgainGivesTheStraightRaceOnEveryLevel) {
    for (std::int32_t level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SeatedRace straight(level);
        RunStraight(straight);
        SeatedRace rolled(level);
        const RollbackStepper::Stats stats = RunRolledBack(rolled);
        EXPECT_GT(stats.restores, 50u);
        EXPECT_GE(stats.deepestRollback, 15u);
        ASSERT_EQ(rolled.hashes(), straight.hashes());
        ASSERT_EQ(rolled.lines().size(), straight.lines().size());
        for (std::size_t i = 0; i < straight.lines().size(); ++i)
            ASSERT_EQ(rolled.lines()[i], straight.lines()[i]) << "line " << i;
    }
}

}  // namespace
}  // namespace lapout::test
