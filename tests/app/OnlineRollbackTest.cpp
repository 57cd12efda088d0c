/*
 * Races three online sessions in one process through an in-memory room that delivers late, and
 * checks that rollback hides the lateness without changing the race. LateRoom gives each machine a
 * turn per round, delivers the packets on its own schedule and moves a shared clock by hand, so no
 * real time is involved. The test then compares the machines' traces with each other, with the
 * presses really made, and with a replay of the race run on a fresh runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/OnlineSession.h"
#include "app/ReplayPlayer.h"
#include "support/MemoryRoom.h"
#include "support/OnlineTrace.h"

namespace lapout::test {
namespace {

// Recording is switched on before the runtime is handed out, since the comparisons read the
// world's trace. The live machines get a world arena of 64 MiB; the replay asks for none, so its
// race has to match without one.
std::unique_ptr<GameRuntime> MakeRollbackRuntime(std::uint64_t seed, bool arena) {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.seed = seed;
    config.sharedAds = false;
    config.openUrls = false;
    if (arena) config.worldArenaBytes = std::size_t{64} << 20;
    auto runtime = std::make_unique<GameRuntime>(config);
    runtime->world().trace().SetRecording(true);
    return runtime;
}

// The session is built on the runtime and link above it, so they are declared first and destroyed
// last. Holding them by pointer lets a machine move into the vector while the objects the session
// uses stay where they are.
struct LateMachine {
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<RoomLink> link;
    std::unique_ptr<OnlineSession> session;
    GameSingletons singletons;
    std::set<std::uint64_t> presses;  // frames the player presses at
    std::set<std::uint64_t> pressed;  // the presses made so far
};

// Three machines whose packets reach the room in bursts every few frames
// (the others' presses arrive frames after they were made), with now and
// then a silence longer than the rollback window.
class LateRoom {
  public:
    LateRoom() : room_(99, 1) {
        const std::vector<std::string> names{"Ann", "Bob", "Cy"};
        for (std::size_t k = 0; k < names.size(); ++k) {
            LateMachine m;
            m.runtime = MakeRollbackRuntime(10 + k, true);
            m.link = room_.Connect();
            OnlineSession::Config config;
            config.roomCode = k == 0 ? "" : MemoryRoom::kCode;
            config.players = static_cast<std::uint8_t>(names.size());
            config.sceneIndex = 2;
            config.playerName = names[k];
            // The clock reads now_ through this, so a LateRoom must stay where it was built.
            config.clock = [this] { return now_; };
            m.session = std::make_unique<OnlineSession>(*m.runtime, *m.link, config);
            // Each player has its own rhythm: the first presses at 250, 291, 332, the second at
            // 255, 303, 351, the third at 260, 315, 370.
            for (std::uint64_t f = 250 + 5 * k; f < 5000; f += 41 + 7 * k) m.presses.insert(f);
            machines_.push_back(std::move(m));
        }
        // Delivering after each Start lets the first machine's room exist before the others ask
        // for it by code, and keeps them joining in index order, which the test needs when it
        // reads seats[k] for machine k.
        for (LateMachine& m : machines_) {
            m.session->Start();
            room_.Deliver();
        }
    }

    void RunToEnd() {
        // The cap keeps a stalled race from hanging the test; the phase check afterwards reports
        // it.
        for (int round = 0; round < 20000 && !AllDone(); ++round) {
            for (LateMachine& m : machines_) {
                // The three games share one thread, so each takes its turn with its own set of
                // singletons.
                SingletonSwap swap(m.singletons);
                m.session->Poll();
                const std::uint64_t next = m.session->NextFrame();
                const bool racing = m.session->status().phase == OnlineSession::Phase::Racing;
                // A machine that waits keeps the same next frame for several rounds; the insert
                // succeeds only the first time, so a press is made once per frame.
                if (racing && m.presses.count(next) != 0 && m.pressed.insert(next).second)
                    m.session->PressJump();
                m.session->StepFrame();
            }
            // Packets normally arrive every 6 rounds. Rounds 370 to 399 of each 400 are silent, so
            // after the delivery at round 366 the next comes at 402, a gap of 36 rounds or 0.6 s
            // on the clock.
            const bool silent = round % 400 >= 370;
            if (!silent && round % 6 == 0) room_.Deliver();
            now_ += 1.0 / 60.0;
        }
    }
    bool AllDone() const {
        for (const LateMachine& m : machines_) {
            const auto phase = m.session->status().phase;
            // A stopped machine counts as done too, so a failure ends the loop early; the test
            // tells the two phases apart.
            if (phase != OnlineSession::Phase::Finished && phase != OnlineSession::Phase::Stopped)
                return false;
        }
        return true;
    }
    LateMachine& operator[](std::size_t k) { return machines_[k]; }
    std::size_t size() const { return machines_.size(); }

  private:
    // Declared before the machines, so it outlives the links it gave them.
    MemoryRoom room_;
    std::vector<LateMachine> machines_;
    double now_ = 0.0;
};

std::vector<std::string> RollbackReplayEvents(const Replay& replay) {
    auto runtime = MakeRollbackRuntime(1, false);
    GameSingletons singletons;
    SingletonSwap swap(singletons);
    ReplayPlayer player(*runtime, replay);
    player.Prepare();
    // Cleared between Prepare and LoadScene, so the trace keeps the scene's load and all that
    // follows, and nothing from the preparation.
    runtime->world().trace().Clear();
    player.LoadScene();
    while (player.Step()) {
    }
    return RaceEvents(runtime->world().trace());
}

TEST(OnlineRollback, OwnJumpsLandAtOnceAndLateInputsAreCorrectedAlikeEverywhere) {
    LateRoom room;
    room.RunToEnd();
    const std::vector<std::string> first = RaceEvents(room[0].runtime->world().trace());
    // Without this, empty traces would equal each other and the comparisons would pass on nothing.
    ASSERT_FALSE(first.empty());
    // Summed over the machines, because a single one may have had no correction to make.
    std::uint64_t corrections = 0;
    for (std::size_t k = 0; k < room.size(); ++k) {
        SCOPED_TRACE("machine " + std::to_string(k));
        const OnlineSession::Status& s = room[k].session->status();
        ASSERT_EQ(s.phase, OnlineSession::Phase::Finished) << s.message;
        // Every machine saw the same race, each event once.
        EXPECT_EQ(RaceEvents(room[k].runtime->world().trace()), first);
        EXPECT_GT(s.rollbacks, 0u);
        EXPECT_GT(s.longestWaitMs, 0.0);  // the silences passed the window
        corrections += s.corrections;
        // The player's own runner leaves the ground on the frame of the press.
        const std::string own = s.roster[static_cast<std::size_t>(s.localSlot)].name;
        std::size_t ownJumps = 0;
        // A jump must carry the very frame of a press: one pressed at 291 and shown at 295 would
        // fail. A press that gave no jump is not an error here.
        for (const nlohmann::json& e : room[k].runtime->world().trace().EventsNamed("jump")) {
            if (e.value("runner", "") != own) continue;
            ++ownJumps;
            EXPECT_EQ(room[k].pressed.count(e["frame"].get<std::uint64_t>()), 1u)
                << e.dump();
        }
        EXPECT_GT(ownJumps, 3u);
        // Its record holds the certain presses, and replays to the same race.
        const std::optional<Replay> replay = room[k].session->RaceReplay();
        ASSERT_TRUE(replay.has_value());
        const std::vector<std::uint64_t>& recorded = replay->seats[k].inputs.Frames();
        // Also guards the back() call below, which needs at least one frame.
        ASSERT_FALSE(recorded.empty());
        for (std::uint64_t frame : recorded) EXPECT_EQ(room[k].pressed.count(frame), 1u) << frame;
        // The other direction: no press may be missing up to the last recorded one. Later presses
        // are not asked for.
        for (std::uint64_t frame : room[k].pressed) {
            if (frame <= recorded.back())
                EXPECT_TRUE(replay->seats[k].inputs.PressedAt(frame)) << frame;
        }
        if (k == 0) EXPECT_EQ(RollbackReplayEvents(*replay), first);
    }
    EXPECT_GT(corrections, 0u);
}

}  // namespace
}  // namespace lapout::test
