#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/HeadlessOnline.h"
#include "app/TraceFile.h"
#include "platform/replay/ReplayFile.h"
#include "support/MemoryRoom.h"
#include "support/OnlineTrace.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

struct Machine {
    Options options;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<RoomLink> link;
    TraceFile trace;
    std::ostringstream out, err;
    std::unique_ptr<HeadlessOnline> run;
    GameSingletons singletons;

    // Machine `k` of a room on the memory server: the first creates it with
    // `players` places on `scene`, the others join it by its code.
    static std::unique_ptr<Machine> Seated(int k, std::uint8_t players, std::int32_t scene) {
        auto m = std::make_unique<Machine>();
        m->options.headless = true;
        m->options.joinHost = "memory";
        m->options.joinPort = 1;
        if (k == 0) {
            m->options.newRoom = true;
            m->options.players = players;
            m->options.scene = scene;
        } else {
            m->options.roomCode = MemoryRoom::kCode;
        }
        return m;
    }

    // Starts it with its options as set: a runtime of its own (its world in
    // an arena of `arenaBytes`, when given), its trace file when it names
    // one, and its request delivered to the room.
    void Start(MemoryRoom& room, std::size_t arenaBytes = 0) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        config.sharedAds = false;
        config.openUrls = false;
        config.worldArenaBytes = arenaBytes;
        runtime = std::make_unique<GameRuntime>(config);
        if (!options.traceFile.empty()) {
            std::string error;
            ASSERT_TRUE(trace.Open(options.traceFile, error)) << error;
            trace.AttachWithLog(runtime->world());
        }
        link = room.Connect();
        run = std::make_unique<HeadlessOnline>(*runtime, *link, options, out, err);
        ASSERT_TRUE(run->Begin());
        room.Deliver();
    }
};

// Ticks every machine in turn, a frame of 1/60 s a round from `now`, until
// none has more to do or `rounds` have passed; `afterRound(round)` runs
// after each (the room's deliveries, its clock). Returns the clock.
template <class AfterRound>
double TickUntilDone(std::vector<std::unique_ptr<Machine>>& machines, double now, int rounds,
                     AfterRound&& afterRound) {
    bool running = true;
    for (int round = 0; running && round < rounds; ++round) {
        running = false;
        for (auto& m : machines) {
            SingletonSwap swap(m->singletons);
            running = m->run->Tick(now) || running;
        }
        afterRound(round);
        now += 1.0 / 60.0;
    }
    return now;
}

// Two headless clients in one room, ticked in turn on a shared clock as if
// each ran on its own machine.
TEST(HeadlessOnline, AutoplayAndAnInputFileRaceToTheSameEnd) {
    TempDir dir;
    MemoryRoom room(31337);
    const std::string input = dir.Write("jumps.txt", "300\n420\n421\n600\n900\n");
    std::vector<std::unique_ptr<Machine>> machines;
    for (int k = 0; k < 2; ++k) {
        // The first creates the room (its code printed), the second joins it.
        auto m = Machine::Seated(k, 2, 3);
        m->options.dataDir = (dir.Path() / ("data" + std::to_string(k))).string();
        m->options.traceFile = (dir.Path() / ("trace" + std::to_string(k))).string();
        m->options.recordFile = (dir.Path() / ("race" + std::to_string(k))).string();
        if (k == 0) m->options.autoplay = true;
        if (k == 1) m->options.inputFile = input;
        m->Start(room);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        machines.push_back(std::move(m));
    }
    double now = 0.0;
    // The second machine stopped: the first, once its race waits, sleeps a
    // frame (when it repeats its input) instead of being woken at once.
    for (int round = 0; round < 30; ++round) {
        SingletonSwap swap(machines[0]->singletons);
        machines[0]->run->Tick(now);
        room.Deliver();
        now += 1.0 / 60.0;
    }
    ASSERT_EQ(machines[0]->run->session().status().phase, OnlineSession::Phase::Racing);
    EXPECT_DOUBLE_EQ(machines[0]->run->NextWakeAt(), machines[0]->run->Now() + 1.0 / 60.0);
    now = TickUntilDone(machines, now, 20000, [&](int) { room.Deliver(); });
    std::vector<std::vector<std::string>> traces;
    for (std::size_t k = 0; k < machines.size(); ++k) {
        auto& m = machines[k];
        EXPECT_EQ(m->run->Result(), 0) << m->err.str();
        std::string error;
        ASSERT_TRUE(m->trace.Finish(error)) << error;
        EXPECT_NE(m->out.str().find("Room TESTRM: 2 players"), std::string::npos) << m->out.str();
        EXPECT_EQ(m->out.str().rfind("Room TESTRM created for 2 players\n", 0) == 0, k == 0)
            << m->out.str();
        EXPECT_NE(m->out.str().find("Leaderboard:\n  1. "), std::string::npos) << m->out.str();
        traces.push_back(RaceEventsOfFile(m->options.traceFile));
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[1], traces[0]);
    // The input file's presses, made at their frames, landed 4 frames later;
    // the autoplay pressed at jump triggers.
    Replay race;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(machines[1]->options.recordFile, race, error)) << error;
    EXPECT_EQ(race.seats[1].inputs.Frames(), (std::vector<std::uint64_t>{304, 424, 425, 604, 904}));
    EXPECT_FALSE(race.seats[0].inputs.Empty());
}

// Rolling back, a press of the input file lands on its own frame, once,
// even when that frame has to wait: the others' inputs come in bursts, so
// the race runs past its window and waits again and again.
TEST(HeadlessOnline, RollingBackAnInputFilesPressesLandOnTheirFramesOnceThoughTheyWait) {
    TempDir dir;
    MemoryRoom room(4242, 2);
    std::vector<std::uint64_t> presses;
    std::string lines;
    for (std::uint64_t f = 300; f <= 420; f += 2) {
        presses.push_back(f);
        lines += std::to_string(f) + "\n";
    }
    const std::string input = dir.Write("jumps.txt", lines);
    std::vector<std::unique_ptr<Machine>> machines;
    for (int k = 0; k < 2; ++k) {
        auto m = Machine::Seated(k, 2, 3);
        m->options.recordFile = (dir.Path() / ("race" + std::to_string(k))).string();
        m->options.inputFile = input;
        m->Start(room, std::size_t{64} << 20);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        machines.push_back(std::move(m));
    }
    TickUntilDone(machines, 0.0, 20000, [&](int round) {
        if (round % 29 == 0) room.Deliver();
    });
    for (std::size_t k = 0; k < machines.size(); ++k) {
        SCOPED_TRACE("machine " + std::to_string(k));
        auto& m = machines[k];
        ASSERT_EQ(m->run->Result(), 0) << m->err.str();
        EXPECT_GT(m->run->session().status().longestWaitMs, 0.0);
        Replay race;
        std::string error;
        ASSERT_TRUE(ReplayFile::Load(m->options.recordFile, race, error)) << error;
        EXPECT_EQ(race.seats[k].inputs.Frames(), presses);
    }
}

// A room made for four that its creator starts once three are in, and
// races again after the result: every machine runs both races alike.
TEST(HeadlessOnline, TheCreatorStartsWithWhoeverIsInAndTheRoomRacesAgain) {
    TempDir dir;
    MemoryRoom room(4242);
    std::vector<std::unique_ptr<Machine>> machines;
    for (int k = 0; k < 3; ++k) {
        auto m = Machine::Seated(k, 4, 3);
        if (k == 0) m->options.startWhen = 3;
        m->options.races = 2;
        m->options.autoplay = true;
        m->options.traceFile = (dir.Path() / ("trace" + std::to_string(k))).string();
        m->Start(room);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        machines.push_back(std::move(m));
    }
    TickUntilDone(machines, 0.0, 40000, [&](int) {
        room.Deliver();
        room.Pass(std::chrono::milliseconds(16));
    });
    std::vector<std::vector<std::string>> traces;
    for (auto& m : machines) {
        EXPECT_EQ(m->run->Result(), 0) << m->err.str();
        const std::string out = m->out.str();
        EXPECT_NE(out.find("Room TESTRM: 3 players"), std::string::npos) << out;
        EXPECT_NE(out.find("Race 1 of 2"), std::string::npos) << out;
        EXPECT_NE(out.find("Race 2 of 2"), std::string::npos) << out;
        std::string error;
        ASSERT_TRUE(m->trace.Finish(error)) << error;
        traces.push_back(RaceEventsOfFile(m->options.traceFile));
    }
    ASSERT_FALSE(traces[0].empty());
    for (std::size_t k = 1; k < traces.size(); ++k) EXPECT_EQ(traces[k], traces[0]) << k;
}

}  // namespace
}  // namespace lapout::test
