#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/OnlineSession.h"
#include "app/RaceRecorder.h"
#include "app/ReplayPlayer.h"
#include "platform/replay/ReplayFile.h"
#include "race/GameManager.h"
#include "support/MemoryRoom.h"
#include "support/OnlineTrace.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

std::vector<std::string> RaceEvents(World& world) {
    return test::RaceEvents(world.trace());
}

std::unique_ptr<GameRuntime> MakeRuntime(std::uint64_t seed) {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.seed = seed;
    config.sharedAds = false;
    config.openUrls = false;
    auto runtime = std::make_unique<GameRuntime>(config);
    runtime->world().trace().SetRecording(true);
    return runtime;
}

struct Client {
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<RoomLink> link;
    std::unique_ptr<OnlineSession> session;
    GameSingletons singletons;
    std::set<std::uint64_t> presses;  // frames the player presses jump at
    bool driven = true;
};

// A room of `names.size()` clients; client k presses at `presses[k]`.
class Room {
  public:
    Room(const std::vector<std::string>& names, std::int32_t scene,
         const std::vector<std::set<std::uint64_t>>& presses = {},
         std::filesystem::path bugReports = {})
        : room_(7777) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            Client c;
            // Every machine starts from its own seed: the room's must win.
            c.runtime = MakeRuntime(100 + k);
            c.link = room_.Connect();
            OnlineSession::Config config;
            // The first creates the room, the others join it by its code.
            config.roomCode = k == 0 ? "" : MemoryRoom::kCode;
            config.players = static_cast<std::uint8_t>(names.size());
            config.sceneIndex = scene;
            config.playerName = names[k];
            config.bugReportDir = bugReports;
            config.clock = [this] { return now_; };
            c.session = std::make_unique<OnlineSession>(*c.runtime, *c.link, config);
            if (k < presses.size()) c.presses = presses[k];
            clients_.push_back(std::move(c));
        }
        for (Client& c : clients_) {
            c.session->Start();
            room_.Deliver();
        }
    }

    // One round: every driven client polls and steps once, then the room delivers.
    void Round() {
        for (Client& c : clients_) {
            if (!c.driven) continue;
            SingletonSwap swap(c.singletons);
            c.session->Poll();
            const std::uint64_t next = c.session->NextFrame();
            if (c.presses.erase(next) != 0) c.session->PressJump();
            c.session->StepFrame();
        }
        room_.Deliver();
        room_.Pass(std::chrono::milliseconds(1));
        now_ += 0.001;
    }

    // Rounds until every driven client has finished or stopped.
    void RunToEnd(int maxRounds = 20000) {
        for (int i = 0; i < maxRounds && !AllDone(); ++i) Round();
    }
    bool AllDone() const {
        for (const Client& c : clients_) {
            const auto phase = c.session->status().phase;
            if (c.driven && phase != OnlineSession::Phase::Finished &&
                phase != OnlineSession::Phase::Stopped)
                return false;
        }
        return true;
    }

    Client& operator[](std::size_t k) { return clients_[k]; }
    std::size_t size() const { return clients_.size(); }
    MemoryRoom& room() { return room_; }
    double& now() { return now_; }

  private:
    MemoryRoom room_;
    std::vector<Client> clients_;
    double now_ = 0.0;
};

// The race the replay of `replay` writes on one machine.
std::vector<std::string> ReplayedRaceEvents(const Replay& replay) {
    auto runtime = MakeRuntime(1);
    GameSingletons singletons;
    SingletonSwap swap(singletons);
    ReplayPlayer player(*runtime, replay);
    player.Prepare();
    runtime->world().trace().Clear();
    player.LoadScene();
    while (player.Step()) {
    }
    return RaceEvents(runtime->world());
}

std::vector<std::set<std::uint64_t>> SomePresses(std::size_t players) {
    std::vector<std::set<std::uint64_t>> presses(players);
    for (std::size_t k = 0; k < players; ++k) {
        // After the countdown, a jump every second or so, each player its own rhythm.
        for (std::uint64_t f = 260 + 7 * k; f < 4000; f += 50 + 11 * k) presses[k].insert(f);
    }
    return presses;
}

// The events of the last race a machine loaded: one that rejoined also
// has the start of the race as it ran before it was lost.
std::vector<std::string> LastRaceEvents(World& world) {
    std::vector<std::string> events = RaceEvents(world);
    for (std::size_t i = events.size(); i-- > 0;) {
        if (events[i].find("\"ev\":\"scene_load\"") == std::string::npos) continue;
        return std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(i),
                                        events.end());
    }
    return events;
}

void ExpectSameRaceEverywhere(Room& room) {
    const std::vector<std::string> first = LastRaceEvents(room[0].runtime->world());
    ASSERT_FALSE(first.empty());
    for (std::size_t k = 1; k < room.size(); ++k) {
        if (!room[k].driven) continue;
        const std::vector<std::string> other = LastRaceEvents(room[k].runtime->world());
        ASSERT_EQ(other.size(), first.size()) << "client " << k;
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(other[i], first[i]) << "client " << k << ", event " << i;
    }
}

TEST(OnlineSessionTest, TwoToSixMachinesRunTheRaceOneMachineReplays) {
    for (std::size_t players = 2; players <= 6; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        std::vector<std::string> names;
        for (std::size_t k = 0; k < players; ++k) names.push_back("P" + std::to_string(k));
        names[1] = names[0];  // two players of one name still get a runner each
        Room room(names, 1, SomePresses(players));
        room.RunToEnd();
        for (std::size_t k = 0; k < players; ++k) {
            const OnlineSession::Status& s = room[k].session->status();
            ASSERT_EQ(s.phase, OnlineSession::Phase::Finished) << k << ": " << s.message;
            EXPECT_EQ(s.localSlot, static_cast<std::int32_t>(k));
            EXPECT_EQ(s.roster[1].name, "P0 2");
        }
        ExpectSameRaceEverywhere(room);
        const std::optional<Replay> replay = room[players - 1].session->RaceReplay();
        ASSERT_TRUE(replay.has_value());
        ASSERT_EQ(replay->seats.size(), players);
        // Each player's presses landed: a press made at f is applied at f + 4.
        EXPECT_TRUE(replay->seats[0].inputs.PressedAt(264));
        EXPECT_EQ(ReplayedRaceEvents(*replay), RaceEvents(room[0].runtime->world()));
    }
}

// A room carries 16 bytes of clean text: a name the menu accepts (16
// letters of two bytes each, direction marks, bad bytes from an old store)
// joins under its fitted form instead of failing to send.
TEST(OnlineSessionTest, NamesGoToTheRoomFitted) {
    Room room({"Ünïcödé Ünïcödé ", "\xE2\x80\xAE" "Bob\xFF"}, 1);
    for (int i = 0; i < 50 && room[1].session->status().phase != OnlineSession::Phase::Racing; ++i)
        room.Round();
    for (std::size_t k = 0; k < room.size(); ++k) {
        const OnlineSession::Status& s = room[k].session->status();
        ASSERT_EQ(s.phase, OnlineSession::Phase::Racing) << k << ": " << s.message;
        ASSERT_EQ(s.roster.size(), 2u);
        EXPECT_EQ(s.roster[0].name, "Ünïcödé Ün");
        EXPECT_EQ(s.roster[1].name, "Bob\xEF\xBF\xBD");
    }
}

TEST(OnlineSessionTest, LostRepeatedAndReorderedPacketsAndADelayChangeChangeNothing) {
    const std::vector<std::string> names{"Ann", "Bob", "Cy"};
    Room room(names, 2, SomePresses(3));
    room.room().SetFaults({0.3, 0.2, true, 9});
    for (int i = 0; i < 600; ++i) room.Round();
    const std::uint64_t latest =
        std::max({room.room().RelayedThrough(0), room.room().RelayedThrough(1),
                  room.room().RelayedThrough(2)});
    room.room().Broadcast(DelayChange{latest + 30, 9});
    room.RunToEnd();
    for (std::size_t k = 0; k < 3; ++k)
        ASSERT_EQ(room[k].session->status().phase, OnlineSession::Phase::Finished) << k;
    ExpectSameRaceEverywhere(room);
    const std::optional<Replay> replay = room[0].session->RaceReplay();
    EXPECT_EQ(ReplayedRaceEvents(*replay), RaceEvents(room[0].runtime->world()));
}

// The server compares the hashes: one machine out of step with the rest
// leaves with a bug report and the others race on; with nobody in the
// majority (one against one) every machine stops with one.
TEST(OnlineSessionTest, AMachineOutOfStepLeavesAndOnlyASplitStopsEveryMachine) {
    struct Case {
        std::vector<std::string> names;
        const char* liarMessage;
        const char* honestMessage;  // empty: the honest race on
    };
    const std::vector<Case> cases = {
        {{"Ann", "Bob", "Cy"}, "went out of step with the others at frame 60 and left the race",
         ""},
        {{"Ann", "Bob"}, "out of step at frame 60 with no majority",
         "out of step at frame 60 with no majority"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        TempDir dir;
        Room room(c.names, 1, SomePresses(c.names.size()), dir.Path());
        room[1].session->CorruptHashesForTest();
        room.RunToEnd();
        for (std::size_t k = 0; k < c.names.size(); ++k) {
            const OnlineSession::Status& s = room[k].session->status();
            const std::string expected = k == 1 ? c.liarMessage : c.honestMessage;
            if (expected.empty()) {
                EXPECT_EQ(s.phase, OnlineSession::Phase::Finished) << k << ": " << s.message;
                EXPECT_TRUE(s.roster[1].left);
                continue;
            }
            ASSERT_EQ(s.phase, OnlineSession::Phase::Stopped) << k;
            EXPECT_NE(s.message.find(expected), std::string::npos) << s.message;
            ASSERT_FALSE(s.bugReport.empty()) << s.message;
            EXPECT_NE(s.message.find(s.bugReport), std::string::npos) << s.message;
            Replay report;
            std::string error;
            ASSERT_TRUE(ReplayFile::Load(s.bugReport, report, error)) << error;
            EXPECT_EQ(report.seats.size(), c.names.size());
            EXPECT_EQ(report.localSlot, static_cast<std::int32_t>(k));
            // Hashes are judged when all are in: the machines ran on a little.
            EXPECT_GE(report.frames, 60u);
        }
    }
}

TEST(OnlineSessionTest, WhenAPlayerIsGoneTheOthersRaceOnAndTheRosterSaysSo) {
    Room room({"Ann", "Bob", "Cy"}, 1, SomePresses(3));
    for (int i = 0; i < 900; ++i) room.Round();
    room[2].driven = false;
    room.room().Kill(2);
    room.RunToEnd();
    for (std::size_t k = 0; k < 2; ++k) {
        const OnlineSession::Status& s = room[k].session->status();
        ASSERT_EQ(s.phase, OnlineSession::Phase::Finished) << k << ": " << s.message;
        EXPECT_TRUE(s.roster[2].left);
        EXPECT_FALSE(s.roster[0].left || s.roster[1].left);
    }
    ExpectSameRaceEverywhere(room);
    EXPECT_EQ(ReplayedRaceEvents(*room[0].session->RaceReplay()),
              RaceEvents(room[0].runtime->world()));
}

// A machine the room lost for a while (silent, or its connection cut and
// opened anew) is announced absent at one frame everywhere, rejoins by
// re-running the race from the room's log, and races on: every machine ends
// with the same race, the absent stretch without its presses.
TEST(OnlineSessionTest, AMachineLostForAWhileRejoinsAndEveryMachineRunsTheSameRace) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "connection cut" : "silent");
        Room room({"Ann", "Bob", "Cy"}, 1, SomePresses(3));
        for (int i = 0; i < 900; ++i) room.Round();
        room[2].driven = false;
        if (cut) room.room().Kill(2, true);
        // The others wait for Cy, then race on without it once the server
        // has not heard from it for its time (at once when cut off).
        for (int i = 0; i < (cut ? 30 : 3100); ++i) room.Round();
        EXPECT_GE(room[0].session->NextFrame(), 931u);  // they raced on
        room[2].driven = true;
        room.RunToEnd();
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(room[k].session->status().rejoins, k == 2 ? 1 : 0);
        const std::vector<OnlineSession::Player::Absence> absences =
            room[0].session->status().roster[2].absences;
        ASSERT_EQ(absences.size(), 1u);
        EXPECT_GT(absences[0].from, 800u);
        EXPECT_GT(absences[0].back, absences[0].from);
        for (std::size_t k = 0; k < 3; ++k) {
            const OnlineSession::Status& s = room[k].session->status();
            ASSERT_EQ(s.phase, OnlineSession::Phase::Finished) << k << ": " << s.message;
            EXPECT_EQ(s.roster[2].absences, absences) << k;
            EXPECT_FALSE(s.roster[2].away);
        }
        ExpectSameRaceEverywhere(room);
        // The rejoined machine's record of the race is the room's.
        EXPECT_EQ(ReplayedRaceEvents(*room[2].session->RaceReplay()),
                  LastRaceEvents(room[0].runtime->world()));
    }
}

// Machines hear of a player going home at different moments; going home
// after the result is not leaving, on any of them. Here the first machine
// finishes and goes at once while the third, slowed down, is still racing:
// on a lossy network too, where the last packets it sent may be lost.
TEST(OnlineSessionTest, EveryMachineListsTheSamePlayersAsLeft) {
    struct Case {
        double loss;  // of the SlotInputs sent unreliably
        std::uint32_t seed;
    };
    // With loss 0.6 and seed 1 the very last packet Ann sends is lost.
    for (const auto [loss, seed] : {Case{0.0, 1}, Case{0.6, 1}, Case{0.6, 2}}) {
        Room room({"Ann", "Bob", "Cy"}, 1, SomePresses(3));
        room.room().SetFaults({loss, 0.0, false, seed});
        for (int i = 0;
             i < 20000 && room[0].session->status().phase != OnlineSession::Phase::Finished; ++i) {
            room[2].driven = i % 2 == 0;
            room.Round();
        }
        const std::string what = "loss " + std::to_string(loss) + ", seed " + std::to_string(seed);
        ASSERT_EQ(room[0].session->status().phase, OnlineSession::Phase::Finished) << what;
        ASSERT_EQ(room[2].session->status().phase, OnlineSession::Phase::Racing) << what;
        room[0].driven = false;
        room.room().Kill(0);
        room[2].driven = true;
        room.RunToEnd();
        for (std::size_t k = 0; k < 3; ++k) {
            const OnlineSession::Status& s = room[k].session->status();
            ASSERT_EQ(s.phase, OnlineSession::Phase::Finished)
                << what << ", " << k << ": " << s.message;
            for (const OnlineSession::Player& p : s.roster) {
                EXPECT_FALSE(p.left) << what << ", " << k << ": " << p.name;
                EXPECT_TRUE(p.absences.empty()) << what << ", " << k << ": " << p.name;
            }
        }
        ExpectSameRaceEverywhere(room);
    }
}

TEST(OnlineSessionTest, ALongWaitNamesWhoItWaitsFor) {
    Room room({"Ann", "Bob"}, 1);
    room[0].presses = {};
    room.Round();
    ASSERT_EQ(room[0].session->status().phase, OnlineSession::Phase::Racing);
    EXPECT_EQ(room[0].session->status().roster[1].name, "Bob");
    room[1].driven = false;
    // Bob gave frame 1 in the first round: Ann runs through 1 + 4, then
    // waits for him.
    for (int i = 0; i < 10; ++i) room.Round();
    EXPECT_EQ(room[0].session->NextFrame(), 6u);
    EXPECT_EQ(room[0].session->status().message, "");
    room.now() += 0.25;
    room.Round();
    EXPECT_EQ(room[0].session->status().message, "Waiting for Bob");
    EXPECT_GE(room[0].session->status().longestWaitMs, 250.0);
    room[1].driven = true;
    for (int i = 0; i < 3; ++i) room.Round();
    EXPECT_GT(room[0].session->NextFrame(), 6u);
    EXPECT_EQ(room[0].session->status().message, "");
}

// A server that says what the test tells it to.
class ScriptedLink : public RoomLink {
  public:
    explicit ScriptedLink(std::vector<ServerMessage> script) : script_(std::move(script)) {}
    void Poll() override {}
    void Send(const ClientMessage& message) override { sent.push_back(message); }
    std::vector<ClientMessage> sent;
    std::optional<ServerMessage> Receive() override {
        if (next_ >= script_.size()) return std::nullopt;
        return script_[next_++];
    }
    void Add(ServerMessage message) { script_.push_back(std::move(message)); }
    std::optional<std::string> Failure() const override { return failure_; }
    double RoundTripMs() const override { return 0.0; }
    std::optional<std::string> failure_;

  private:
    std::vector<ServerMessage> script_;
    std::size_t next_ = 0;
};

OnlineSession::Config JoinConfig() {
    OnlineSession::Config config;
    config.roomCode = "K7M2PQ";
    return config;
}

TEST(OnlineSessionTest, WhatTheGameCannotRunStopsItWithTheReason) {
    struct Case {
        std::vector<ServerMessage> script;
        std::optional<std::string> failure;
        std::string message;
    };
    const std::vector<Case> cases{
        {{Refused{"the room is full"}}, {}, "The server refused: the room is full"},
        {{RoomJoined{"K7M2PQ", 2, 99, {"A"}}},
         {},
         "Room K7M2PQ races on scene 99, which is not in this game's build"},
        {{RaceStart{"X", 99, 1, 2, 0, {"A", "B"}, 4}},
         {},
         "The room's scene 99 is not in this game's build"},
        {{RaceStart{"X", 1, 1, 7, 0, {"A", "B", "C", "D", "E", "F", "G"}, 4}},
         {},
         "The server started a race this game cannot run (7 players, slot 0)"},
        {{RaceStart{"X", 1, 1, 2, 2, {"A", "B"}, 4}},
         {},
         "The server started a race this game cannot run (2 players, slot 2)"},
        {{}, "No answer from the server", "No answer from the server"},
    };
    for (const Case& c : cases) {
        auto runtime = MakeRuntime(1);
        GameSingletons singletons;
        SingletonSwap swap(singletons);
        ScriptedLink link(c.script);
        link.failure_ = c.failure;
        OnlineSession session(*runtime, link, JoinConfig());
        session.Start();
        session.Poll();
        EXPECT_EQ(session.status().phase, OnlineSession::Phase::Stopped) << c.message;
        EXPECT_EQ(session.status().message, c.message);
    }
}

// Players who all kept the default name are told apart in the lobby as in
// the race that follows.
TEST(OnlineSessionTest, TheLobbyNamesPlayersAsTheRaceWill) {
    auto runtime = MakeRuntime(1);
    GameSingletons singletons;
    SingletonSwap swap(singletons);
    ScriptedLink link({RoomJoined{"K7M2PQ", 3, 1, {"Player1", "Player1", ""}, 1}});
    OnlineSession session(*runtime, link, JoinConfig());
    session.Start();
    session.Poll();
    std::vector<std::string> names;
    for (const OnlineSession::Player& p : session.status().roster) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Player1", "Player1 2", "Player 3"}));
    EXPECT_FALSE(session.status().host);
}

// A room for a scene this build lacks would only fail on every machine at
// the start: it is never opened.
TEST(OnlineSessionTest, ARoomForASceneTheBuildLacksIsNotCreated) {
    auto runtime = MakeRuntime(1);
    GameSingletons singletons;
    SingletonSwap swap(singletons);
    ScriptedLink link({});
    OnlineSession::Config config;
    config.sceneIndex = 99;
    OnlineSession session(*runtime, link, config);
    session.Start();
    EXPECT_EQ(session.status().phase, OnlineSession::Phase::Stopped);
    EXPECT_EQ(session.status().message, "Scene 99 is not in this game's build: no room was created");
    EXPECT_TRUE(link.sent.empty());
}

TEST(OnlineSessionTest, ADelayChangeTooLateToApplyAlikeStopsTheRace) {
    auto runtime = MakeRuntime(1);
    GameSingletons singletons;
    SingletonSwap swap(singletons);
    ScriptedLink link({RaceStart{"X", 1, 1, 2, 0, {"A", "B"}, 4}, SlotInputs{1, 16, 0}});
    OnlineSession session(*runtime, link, JoinConfig());
    session.Start();
    session.Poll();
    while (session.StepFrame()) {
    }
    ASSERT_EQ(session.NextFrame(), 21u);
    link.Add(DelayChange{12, 6});
    session.Poll();
    EXPECT_EQ(session.status().phase, OnlineSession::Phase::Stopped);
    EXPECT_EQ(session.status().message,
              "The race had to stop: the room changed the input delay from frame 12, but frame "
              "20 had already run here");
}

// The window keeps one recorder for its whole run, and an online race makes
// a second one on the same world: leaving the online race must leave the
// window's recorder following the races that come after it.
TEST(OnlineSessionTest, AnOnlineRaceLeftAndFollowedByALocalRaceLeavesTheWindowRecording) {
    Room room({"Ann", "Bob"}, 1);
    GameRuntime& runtime = *room[0].runtime;
    RaceRecorder window(runtime, 60.0);
    window.SetListening(false);  // as the window does while the room is open
    for (int i = 0; i < 300; ++i) room.Round();
    ASSERT_EQ(room[0].session->status().phase, OnlineSession::Phase::Racing);
    room[0].session.reset();  // the player leaves the room
    window.SetListening(true);
    {
        // The online race's scene runs on a frame here before the next loads:
        // it is not taken for a race of the window's own.
        SingletonSwap swap(room[0].singletons);
        window.BeforeFrame();
        runtime.world().RunFrame(1.0 / 60.0);
        window.AfterFrame();
        EXPECT_EQ(window.Current(), nullptr);
    }

    SingletonSwap swap(room[0].singletons);
    World& world = runtime.world();
    world.LoadSceneNow(2);
    for (int frame = 0; frame < 3; ++frame) {
        window.BeforeFrame();
        world.RunFrame(1.0 / 60.0);
        window.AfterFrame();
    }
    ASSERT_NE(window.Current(), nullptr) << "the local race after the online one is not recorded";
    EXPECT_EQ(window.Current()->sceneIndex, 2);
    EXPECT_TRUE(window.Current()->seats.empty()) << "recorded as a race of this machine alone";
}

}  // namespace
}  // namespace lapout::test
