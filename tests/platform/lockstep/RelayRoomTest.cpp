// The relay's rules for one room, with time passed in: what is relayed,
// refused, announced and changed, without a network.
#include <gtest/gtest.h>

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
        for (std::uint8_t k = 0; k < players; ++k) EXPECT_EQ(room.Join(k, "p"), std::nullopt);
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
    room.Join(0, "a");
    room.Join(1, "b");
    EXPECT_EQ(Last<RoomJoined>(0), (RoomJoined{"K7M2PQ", 3, 3, {"a", "b"}}));
    room.Leave(1);  // b closes the game in the lobby
    EXPECT_EQ(Last<RoomJoined>(0), (RoomJoined{"K7M2PQ", 3, 3, {"a"}}));
    room.Join(2, "c");
    room.Join(3, "d");
    ASSERT_TRUE(room.full());
    room.Start(7, t0_);
    EXPECT_EQ(Last<RaceStart>(3), (RaceStart{"K7M2PQ", 3, 7, 3, 2, {"a", "c", "d"}, 4}));
    EXPECT_EQ(room.Join(4, "late"), "room K7M2PQ has already started");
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

TEST_F(RelayRoomTest, HashesGoToTheOthersFromTheirOwnSlotOnly) {
    RelayRoom& room = Race(2);
    room.OnInputs(0, {0, 60, 0}, t0_);
    EXPECT_EQ(room.OnHash(0, {0, 60, 0xABC}), Verdict::kRelayed);
    EXPECT_EQ(room.OnHash(1, {0, 60, 0xDEF}), Verdict::kRefused);
    EXPECT_EQ(All<StateHash>(1), std::vector<StateHash>{(StateHash{0, 60, 0xABC})});
    EXPECT_TRUE(All<StateHash>(0).empty());
}

TEST_F(RelayRoomTest, AGonePlayerIsAnnouncedFromTheFrameAfterItsLastRelayedInput) {
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the game closed" : "the machine went silent");
        RelayRoom& room = Race(3);
        room.OnInputs(2, {2, 30, 0b10}, t0_);
        const int heard = settings_.goneAfterMs;  // the others keep sending
        room.OnInputs(0, {0, 50, 0}, At(heard));
        room.OnInputs(1, {1, 50, 0}, At(heard));
        std::vector<RelayRoom::ConnectionId> gone;
        if (closes) {
            room.Leave(2);
        } else {
            EXPECT_TRUE(room.Tick(At(heard - 1), Trips({0, 0, 0})).empty());
            gone = room.Tick(At(heard), Trips({0, 0, 0}));
        }
        EXPECT_EQ(gone, closes ? std::vector<RelayRoom::ConnectionId>{}
                               : std::vector<RelayRoom::ConnectionId>{2});
        // The leave carries the slot's last presses (frame 29 here), so a
        // machine that lost its last packet still runs those frames alike.
        for (int i : {0, 1})
            EXPECT_EQ(All<PlayerLeft>(i), std::vector<PlayerLeft>{(PlayerLeft{2, 31, 0b10})});
        EXPECT_EQ(room.OnInputs(2, {2, 31, 0}, At(heard)), Verdict::kIgnored);
        EXPECT_FALSE(room.empty());  // the race goes on for the others
    }
}

TEST_F(RelayRoomTest, TheDelayFollowsTheTwoSlowestRoundTripsAheadOfEveryInput) {
    settings_.delayChangeIntervalMs = 3000;
    settings_.delayChangeLeadFrames = 30;
    settings_.goneAfterMs = 60000;  // nobody leaves while the links are measured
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
    settings_.goneAfterMs = 600000;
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
    room.Join(0, "a");
    room.Join(1, "b");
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
    settings_.goneAfterMs = 600000;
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
