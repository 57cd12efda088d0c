// The relay's rules for one room, with time passed in: what is relayed,
// refused, announced and changed, without a network.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/RelayRoom.h"

namespace lapout {
namespace {

using std::chrono::milliseconds;
using Verdict = RelayRoom::Verdict;

class RelayRoomTest : public ::testing::Test {
  protected:
    // The delay adapting in a range, as a server for machines that cannot
    // roll back is set up.
    RelayRoomTest() {
        settings_.initialDelay = 4;
        settings_.minDelay = 1;
        settings_.maxDelay = 30;
    }

    // A room of `players` whose race has started at t0; connection k is slot k.
    RelayRoom& Race(std::uint8_t players) {
        RelayRoom& room = Lobby(players);
        for (std::uint8_t k = 0; k < players; ++k)
            EXPECT_EQ(room.Join(k, std::string(1, static_cast<char>('a' + k)), t0_).refused,
                      std::nullopt);
        room.Start(99, t0_);
        got_.clear();
        return room;
    }
    RelayRoom& Lobby(std::uint8_t players) {
        room_.emplace(
            "K7M2PQ", players, 3, settings_,
            [this](RelayRoom::ConnectionId to, const ServerMessage& m) { got_[to].push_back(m); },
            t0_);
        return *room_;
    }

    template <class T>
    std::vector<T> All(RelayRoom::ConnectionId to) const {
        std::vector<T> all;
        const auto found = got_.find(to);
        if (found == got_.end()) return all;
        for (const ServerMessage& m : found->second)
            if (const T* t = std::get_if<T>(&m)) all.push_back(*t);
        return all;
    }
    template <class T>
    std::optional<T> Last(RelayRoom::ConnectionId to) const {
        const std::vector<T> all = All<T>(to);
        return all.empty() ? std::nullopt : std::optional<T>(all.back());
    }

    RelayRoom::Clock::time_point At(int ms) const { return t0_ + milliseconds(ms); }
    static RelayRoom::RoundTripOf Trips(std::vector<double> meanMs) {
        return [meanMs](RelayRoom::ConnectionId id) {
            return RelayRoom::RoundTrip{meanMs.at(id), 0.0};
        };
    }

    RelaySettings settings_;
    RelayRoom::Clock::time_point t0_{std::chrono::seconds(1000)};
    std::optional<RelayRoom> room_;
    std::map<RelayRoom::ConnectionId, std::vector<ServerMessage>> got_;
};

TEST_F(RelayRoomTest, TheLobbyListsWhoIsInAndTheStartGivesEachItsSlot) {
    RelayRoom& room = Lobby(3);
    room.Join(0, "a", t0_);
    room.Join(1, "b", t0_);
    EXPECT_EQ(Last<RoomJoined>(0), (RoomJoined{"K7M2PQ", 3, 3, {"a", "b"}, 0, false}));
    EXPECT_EQ(Last<RoomJoined>(1), (RoomJoined{"K7M2PQ", 3, 3, {"a", "b"}, 1, false}));
    room.Leave(1, t0_);  // b closes the game in the lobby
    EXPECT_EQ(Last<RoomJoined>(0), (RoomJoined{"K7M2PQ", 3, 3, {"a"}, 0, false}));
    room.Join(2, "c", t0_);
    EXPECT_EQ(room.Join(2, "c", t0_).refused, "already in room K7M2PQ");
    room.Join(3, "d", t0_);
    ASSERT_TRUE(room.full());
    room.Start(7, t0_);
    EXPECT_EQ(Last<RaceStart>(3), (RaceStart{"K7M2PQ", 3, 7, 3, 2, {"a", "c", "d"}, 4, 0}));
    EXPECT_EQ(room.Join(4, "late", t0_).refused,
              "room K7M2PQ is racing with all 3 places taken");
}

// The host (the creator, or whoever is in longest) starts with whoever is
// in; those who come during a race wait for the next, which the host
// starts after the result with a new seed.
TEST_F(RelayRoomTest, TheHostStartsWithWhoeverIsInAndTheRoomRacesAgain) {
    RelayRoom& room = Lobby(4);
    room.Join(0, "a", t0_);
    EXPECT_EQ(room.RequestStart(0, 7, t0_),
              "a race needs 2 players: wait for someone to join room K7M2PQ");
    room.Join(1, "b", t0_);
    EXPECT_EQ(room.RequestStart(1, 7, t0_), "only a, the room's host, can start its race");
    EXPECT_FALSE(room.racing());
    EXPECT_EQ(room.RequestStart(0, 7, t0_), std::nullopt);
    EXPECT_EQ(Last<RaceStart>(1), (RaceStart{"K7M2PQ", 3, 7, 2, 1, {"a", "b"}, 4, 0}));
    room.OnInputs(0, {0, 90, 0}, t0_);

    room.Join(2, "c", t0_);  // during the race: waits for the next
    EXPECT_EQ(Last<RoomJoined>(2), (RoomJoined{"K7M2PQ", 4, 3, {"a", "b", "c"}, 2, true}));
    EXPECT_TRUE(All<SlotInputs>(2).empty());
    room.Leave(0, t0_);  // a goes home after the result: b is the host now
    EXPECT_EQ(room.RequestStart(2, 8, t0_), "only b, the room's host, can start its race");
    EXPECT_EQ(room.RequestStart(1, 8, t0_), std::nullopt);
    EXPECT_EQ(Last<RaceStart>(2), (RaceStart{"K7M2PQ", 3, 8, 2, 1, {"b", "c"}, 4, 0}));
    EXPECT_EQ(room.races(), 2u);
    EXPECT_EQ(room.raceFrames(), 0u);  // a new race from its first frame
}

TEST_F(RelayRoomTest, InputsReachTheOthersOnlyFromTheSlotsOwner) {
    RelayRoom& room = Race(3);
    EXPECT_EQ(room.OnInputs(0, {0, 5, 0b1}, t0_), Verdict::kRelayed);
    EXPECT_EQ(room.OnInputs(1, {0, 9, 0b1}, t0_), Verdict::kRefused);  // for another's slot
    for (int i : {1, 2}) EXPECT_EQ(All<SlotInputs>(i), (std::vector<SlotInputs>{{0, 5, 0b1}}));
    EXPECT_TRUE(All<SlotInputs>(0).empty());
    EXPECT_EQ(room.OnInputs(9, {0, 6, 0}, t0_), Verdict::kIgnored);  // not in the room
}

TEST_F(RelayRoomTest, InputsOutsideTheFrameWindowOrAgainstEarlierPressesAreNotRelayed) {
    RelayRoom& room = Race(2);
    struct Case {
        const char* what;
        SlotInputs sent;
        Verdict verdict;
        std::optional<SlotInputs> relayed;  // what the other hears, if anything
    };
    // Frame 100 is pressed first; frames are bit (throughFrame - frame).
    const std::vector<Case> cases = {
        {"the first packet", {0, 100, 0b1}, Verdict::kRelayed, SlotInputs{0, 100, 0b1}},
        {"a repeat 60 behind: the newest is relayed", {0, 40, 0}, Verdict::kRelayed,
         SlotInputs{0, 100, 0b1}},
        {"65 behind", {0, 35, 0}, Verdict::kRefused, std::nullopt},
        {"frame 100 unpressed after all", {0, 105, 0}, Verdict::kRefused, std::nullopt},
        {"five more frames, one pressed", {0, 105, 0b100001}, Verdict::kRelayed,
         SlotInputs{0, 105, 0b100001}},
        {"past the slowest other by more than allowed", {0, 241, 0}, Verdict::kRefused,
         std::nullopt},
        {"as far past as allowed", {0, 240, 0}, Verdict::kRelayed, SlotInputs{0, 240, 0}},
    };
    for (const Case& c : cases) {
        got_.clear();
        EXPECT_EQ(room.OnInputs(0, c.sent, t0_), c.verdict) << c.what;
        EXPECT_EQ(Last<SlotInputs>(1), c.relayed) << c.what;
    }
}

// The server compares the hashes of a frame once every racing machine has
// sent its own: the odd ones out leave, the rest race on; with no majority
// the race stops everywhere.
TEST_F(RelayRoomTest, AMachineOutOfStepWithTheMajorityLeavesAndASplitStopsTheRace) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> hashes;  // by slot, of frame 60
        std::uint8_t outOfStep;             // who is told
        bool stopped;
    };
    const std::vector<Case> cases = {
        {"all agree", {5, 5, 5}, 0, false},
        {"one liar of three", {5, 9, 5}, 0b010, false},
        {"two liars of five who agree", {5, 9, 5, 9, 5}, 0b01010, false},
        {"one against one", {5, 9}, 0b11, true},
        {"two against two", {5, 5, 9, 9}, 0b1111, true},
        {"all differ", {1, 2, 3}, 0b111, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto players = static_cast<std::uint8_t>(c.hashes.size());
        RelayRoom& room = Race(players);
        for (std::uint8_t k = 0; k < players; ++k) room.OnInputs(k, {k, 60, 0}, t0_);
        for (std::uint8_t k = 0; k < players; ++k) {
            EXPECT_TRUE(All<OutOfStep>(0).empty()) << "judged before all hashed";
            EXPECT_EQ(room.OnHash(k, {k, 60, c.hashes[k]}, t0_), Verdict::kRelayed);
        }
        for (std::uint8_t k = 0; k < players; ++k) {
            const bool odd = (c.outOfStep >> k) & 1u;
            const std::vector<OutOfStep> told =
                odd ? std::vector<OutOfStep>{OutOfStep{60, c.outOfStep, c.stopped}}
                    : std::vector<OutOfStep>{};
            EXPECT_EQ(All<OutOfStep>(k), told) << "slot " << int(k);
            // The majority hears that the odd ones left, as of any who leave.
            if (!odd && c.outOfStep != 0)
                EXPECT_EQ(All<PlayerLeft>(k).size(), static_cast<std::size_t>(
                                                         std::popcount(c.outOfStep)));
        }
        EXPECT_EQ(room.racing(), !c.stopped);
        EXPECT_EQ(room.empty(), c.stopped);
    }
    // A hash about another's slot is refused; an absent machine's has no say.
    RelayRoom& room = Race(3);
    EXPECT_EQ(room.OnHash(1, {0, 60, 5}, t0_), Verdict::kRefused);
    room.OnHash(0, {0, 60, 5}, t0_);
    room.OnHash(1, {1, 60, 9}, t0_);
    room.Leave(2, t0_);  // one against one of the two left: no majority
    EXPECT_FALSE(room.racing());
}

TEST_F(RelayRoomTest, AnAbsentPlayerIsAnnouncedFromTheFrameAfterItsLastRelayedInput) {
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the game closed" : "the machine went silent");
        RelayRoom& room = Race(3);
        room.OnInputs(2, {2, 30, 0b10}, t0_);
        const int heard = static_cast<int>(settings_.absentAfterMs);  // the others keep sending
        room.OnInputs(0, {0, 50, 0}, At(heard));
        room.OnInputs(1, {1, 50, 0}, At(heard));
        if (closes) {
            room.Leave(2, At(heard));
        } else {
            room.Tick(At(heard - 1), Trips({0, 0, 0}));
            EXPECT_TRUE(All<PlayerLeft>(0).empty());
            // Absent, not gone: its connection stays, to bring it back.
            EXPECT_TRUE(room.Tick(At(heard), Trips({0, 0, 0})).absentTooLong.empty());
        }
        // The leave carries the slot's last presses (frame 29 here), so a
        // machine that lost its last packet still runs those frames alike;
        // the silent one hears it too, and knows to rejoin.
        for (int i : {0, 1})
            EXPECT_EQ(All<PlayerLeft>(i), std::vector<PlayerLeft>{(PlayerLeft{2, 31, 0b10})});
        EXPECT_EQ(All<PlayerLeft>(2).size(), closes ? 0u : 1u);
        EXPECT_EQ(room.OnInputs(2, {2, 31, 0}, At(heard)), Verdict::kIgnored);
        EXPECT_FALSE(room.empty());  // the race goes on for the others
        const int window = static_cast<int>(settings_.rejoinWindowMs);
        room.OnInputs(0, {0, 60, 0}, At(heard + window));
        room.OnInputs(1, {1, 60, 0}, At(heard + window));
        EXPECT_TRUE(room.Tick(At(heard + window), Trips({0, 0, 0})).absentTooLong.empty());
        EXPECT_EQ(room.Tick(At(heard + window + 1), Trips({0, 0, 0})).absentTooLong,
                  (closes ? std::vector<RelayRoom::ConnectionId>{}
                          : std::vector<RelayRoom::ConnectionId>{2}));
    }
}

// The presses of `slot` that the InputLog messages sent to `to` carry.
std::map<std::uint64_t, bool> Logged(const std::vector<InputLog>& logs, std::uint8_t slot) {
    std::map<std::uint64_t, bool> frames;
    for (const InputLog& log : logs) {
        if (log.slot != slot) continue;
        for (std::uint16_t k = 0; k < log.count; ++k)
            frames[log.firstFrame + k] = (log.presses[k / 8] >> (k % 8)) & 1u;
    }
    return frames;
}

TEST_F(RelayRoomTest, ARejoiningPlayerGetsTheRaceSoFarAndComesBackAheadOfEveryone) {
    for (const bool sameConnection : {false, true}) {
        SCOPED_TRACE(sameConnection ? "over its old connection" : "over a new connection");
        RelayRoom& room = Race(3);
        // Slot 1 presses at 3 and 1600 (past the first log message), then is
        // lost; slot 0 presses at 1680.
        for (std::uint64_t f = 60; f <= 1700; f += 20) {
            const std::uint64_t at1680 = f >= 1680 ? std::uint64_t{1} << (f - 1680) : 0;
            EXPECT_EQ(room.OnInputs(0, {0, f, at1680}, At(2000)), Verdict::kRelayed);
            room.OnInputs(2, {2, f, 0}, At(2000));
            if (f <= 1600)
                room.OnInputs(1, {1, f, f == 60 ? std::uint64_t{1} << 57 : f == 1600 ? 1u : 0u}, t0_);
        }
        room.OnInputs(1, {1, 1610, std::uint64_t{1} << 10}, t0_);
        room.Tick(At(3000), Trips({0, 0, 0}));  // slot 1: absent from 1611
        const RelayRoom::ConnectionId back = sameConnection ? 1 : 9;
        got_.clear();
        const RelayRoom::JoinResult joined = room.Join(back, "b", At(4000));
        EXPECT_TRUE(joined.rejoined);
        EXPECT_EQ(joined.replaced,
                  sameConnection ? std::nullopt : std::optional<RelayRoom::ConnectionId>(1));
        // Back from the latest input (1700) plus the delay plus the lead (30).
        const std::uint64_t from = 1700 + room.inputDelay() + 30;
        EXPECT_EQ(Last<RaceStart>(back), (RaceStart{"K7M2PQ", 3, 99, 3, 1, {"a", "b", "c"}, 4,
                                                   from}));
        EXPECT_EQ(All<PlayerLeft>(back),
                  std::vector<PlayerLeft>{(PlayerLeft{1, 1611, std::uint64_t{1} << 10})});
        const std::vector<InputLog> logs = All<InputLog>(back);
        const std::map<std::uint64_t, bool> own = Logged(logs, 1);
        ASSERT_EQ(own.size(), from - 1);  // its frames away count as no press
        for (const auto& [frame, pressed] : own)
            EXPECT_EQ(pressed, frame == 3 || frame == 1600) << "frame " << frame;
        const std::map<std::uint64_t, bool> other = Logged(logs, 0);
        ASSERT_EQ(other.size(), 1700u);
        EXPECT_TRUE(other.at(1680));
        for (RelayRoom::ConnectionId i : {RelayRoom::ConnectionId{0}, RelayRoom::ConnectionId{2},
                                          back})
            EXPECT_EQ(All<PlayerBack>(i), std::vector<PlayerBack>{(PlayerBack{1, from})});
        // It races on from there.
        EXPECT_EQ(room.OnInputs(back, {1, from, 1}, At(4000)), Verdict::kRelayed);
        EXPECT_EQ(Last<SlotInputs>(0), (SlotInputs{1, from, 1}));
    }
}

TEST_F(RelayRoomTest, OnlyAnAbsentNameRejoinsAndOnlyWithinTheWindow) {
    RelayRoom& room = Race(3);
    room.Leave(2, t0_);
    // A stranger takes no one's slot: it waits for the next race.
    EXPECT_FALSE(room.Join(7, "zed", t0_).rejoined);
    EXPECT_EQ(Last<RoomJoined>(7), (RoomJoined{"K7M2PQ", 3, 3, {"a", "b", "zed"}, 2, true}));
    // Too late to catch up: c waits like a newcomer, but the room is full now.
    const int late = static_cast<int>(settings_.rejoinWindowMs) + 1;
    EXPECT_EQ(room.Join(8, "c", At(late)).refused,
              "room K7M2PQ is racing with all 3 places taken");
    // Out of step: no way back into this race.
    RelayRoom& three = Race(3);
    three.OnHash(0, {0, 60, 5}, t0_);
    three.OnHash(1, {1, 60, 5}, t0_);
    three.OnHash(2, {2, 60, 6}, t0_);
    EXPECT_EQ(three.Join(2, "c", t0_).refused,
              "c left room K7M2PQ's race out of step with the others; join its next race");
}
TEST_F(RelayRoomTest, TheDelayFollowsTheTwoSlowestRoundTripsAheadOfEveryInput) {
    settings_.delayChangeIntervalMs = 3000;
    settings_.delayChangeLeadFrames = 30;
    settings_.absentAfterMs = 60000;  // nobody leaves while the links are measured
    RelayRoom& room = Race(3);
    room.OnInputs(0, {0, 10, 0}, t0_);
    room.OnInputs(1, {1, 12, 0}, t0_);
    // Not before the first interval, however slow the links.
    room.Tick(At(2999), Trips({190, 100, 10}));
    EXPECT_TRUE(All<DelayChange>(0).empty());
    // (190/2 + 100/2 + 16.7) ms is 9.7 frames: 10, from 12 + 4 + 30 on, to all.
    room.Tick(At(3000), Trips({190, 100, 10}));
    for (int i : {0, 1, 2}) EXPECT_EQ(All<DelayChange>(i), (std::vector<DelayChange>{{46, 10}}));
    // At most one change per interval, then down only by two or more.
    room.Tick(At(5999), Trips({20, 10, 10}));
    room.Tick(At(6000), Trips({160, 100, 10}));  // 9 frames: one down, kept
    EXPECT_EQ(All<DelayChange>(0).size(), 1u);
    room.Tick(At(9000), Trips({20, 10, 10}));  // 2 frames
    EXPECT_EQ(Last<DelayChange>(0), (DelayChange{12 + 10 + 30, 2}));
    EXPECT_EQ(room.inputDelay(), 2u);
}

// While a room waits its latest input stands still, and round trips that
// come and go asked for 18, 20, 21 and 19 frames in turn: each change must
// hold from a later frame than the one before, or a machine keeps the
// earlier one and the server's idea of the delay is no machine's.
TEST_F(RelayRoomTest, ChangesWhileTheRoomWaitsHoldFromEverLaterFrames) {
    settings_.absentAfterMs = 600000;
    RelayRoom& room = Race(2);
    room.OnInputs(0, {0, 1675, 0}, t0_);
    room.OnInputs(1, {1, 1670, 0}, t0_);
    const std::vector<double> trips{300, 270, 330, 350, 310, 270, 330};
    for (std::size_t i = 0; i < trips.size(); ++i)
        room.Tick(At(3000 * static_cast<int>(i + 1)), Trips({trips[i], trips[i]}));
    const std::vector<DelayChange> changes = All<DelayChange>(0);
    ASSERT_GE(changes.size(), 4u);
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GT(changes[i].fromFrame, changes[i - 1].fromFrame) << "change " << i;
    EXPECT_EQ(room.inputDelay(), changes.back().delay);
}

TEST_F(RelayRoomTest, ALobbyThatDoesNotFillInTimeClosesAndSaysWhy) {
    settings_.lobbyTimeoutMs = 120000;
    RelayRoom& room = Lobby(3);
    room.Join(0, "a", t0_);
    room.Join(1, "b", t0_);
    EXPECT_TRUE(room.ExpireLobby(At(119999)).empty());
    EXPECT_EQ(room.ExpireLobby(At(120000)), (std::vector<RelayRoom::ConnectionId>{0, 1}));
    for (int i : {0, 1})
        EXPECT_EQ(Last<Refused>(i), Refused{"room K7M2PQ was not full after 2 min and closed"});
    EXPECT_TRUE(room.empty());
    // A race is never cut short for its lobby's time.
    RelayRoom& racing = Race(2);
    EXPECT_TRUE(racing.ExpireLobby(At(10 * 120000)).empty());
}

// The shipped settings keep the delay small and fixed, as machines that roll
// back need it: whatever the links do, no change is ever announced, so no
// change can leave a frame that no machine can complete.
TEST_F(RelayRoomTest, TheShippedDelayNeverChanges) {
    settings_ = RelaySettings{};
    settings_.absentAfterMs = 600000;
    RelayRoom& room = Race(3);
    EXPECT_EQ(room.inputDelay(), 2u);
    room.OnInputs(0, {0, 1675, 0}, t0_);
    room.OnInputs(1, {1, 1670, 0}, t0_);
    const std::vector<double> trips{300, 270, 330, 350, 10, 900, 20};
    for (std::size_t i = 0; i < trips.size(); ++i)
        room.Tick(At(3000 * static_cast<int>(i + 1)), Trips({trips[i], trips[i], 5}));
    for (int i : {0, 1, 2}) EXPECT_TRUE(All<DelayChange>(i).empty());
    EXPECT_EQ(room.inputDelay(), 2u);
}

}  // namespace
}  // namespace lapout
