#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/HashJury.h"
#include "platform/lockstep/PressLog.h"
#include "platform/lockstep/RelaySettings.h"
#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// One room on the relay server: its lobby, then its races' slots. It knows
// connections by number and never touches the network: what it says goes
// through the outbox. It trusts no connection about another's slot, and
// keeps each slot's presses so that every other machine hears one
// consistent story however packets were lost, repeated or reordered, and a
// player who dropped out can rejoin the race by re-running it from its log.
//
// The host (the first one listed: the creator, or whoever has been in the
// room longest) may start a race once two are in; it starts by itself once
// the lobby holds as many as the room was made for. Whoever comes while a
// race runs waits for the room's next one.
class RelayRoom {
  public:
    using Clock = std::chrono::steady_clock;
    using ConnectionId = std::uint32_t;
    using Outbox = std::function<void(ConnectionId, const ServerMessage&)>;
    // A connection's measured round trip and its variation, milliseconds.
    struct RoundTrip {
        double meanMs = 0;
        double varianceMs = 0;
    };
    using RoundTripOf = std::function<RoundTrip(ConnectionId)>;
    // What became of a client's packet.
    enum class Verdict {
        kRelayed,
        kIgnored,  // harmless and useless: before the race, or from an absent slot
        kRefused,  // the sender broke a rule (counted against it)
    };
    struct JoinResult {
        std::optional<std::string> refused;  // why it could not join
        bool rejoined = false;               // took its absent slot back in the race
        // The connection the rejoined slot had before, if it still has one:
        // the server closes it.
        std::optional<ConnectionId> replaced;
    };
    // Time passing asks the server to close these connections.
    struct Closing {
        std::vector<ConnectionId> absentTooLong;  // past the rejoin window
    };

    // `opened`: when the room was created; its lobby lasts the settings'
    // lobbyTimeoutMs from then, until its first race.
    RelayRoom(std::string code, std::uint8_t players, std::int32_t sceneIndex,
              const RelaySettings& settings, Outbox outbox, Clock::time_point opened);

    const std::string& code() const { return code_; }
    // The most the room races with.
    std::uint8_t players() const { return players_; }
    std::int32_t sceneIndex() const { return sceneIndex_; }
    bool racing() const { return racing_; }
    // Before its first race: the lobby holds as many as the room is for.
    bool full() const { return !racing_ && races_ == 0 && lobby_.size() == players_; }
    // No one is left in it, nor may come back to its race: the server
    // closes it (a minute after the last racer left, the rejoin window).
    bool empty() const;
    std::uint32_t inputDelay() const { return delay_; }

    // Adds a connection to the lobby (or to those waiting for the next
    // race) and tells everyone there who is in; a name whose slot is absent
    // from the race under way takes it back instead. The reason when it
    // cannot join.
    JoinResult Join(ConnectionId connection, std::string name, Clock::time_point now);
    // The host asks to start with whoever is in (a race needs two); while a
    // race runs, to start the next. The reason when it cannot.
    std::optional<std::string> RequestStart(ConnectionId from, std::uint64_t seed,
                                            Clock::time_point now);
    // Starts a race with the racers still present and everyone waiting,
    // each getting its RaceStart.
    void Start(std::uint64_t seed, Clock::time_point now);
    // A connection closed: gone from the lobby, or absent from the race
    // from the frame after its last relayed input (it may rejoin).
    void Leave(ConnectionId connection, Clock::time_point now);

    Verdict OnInputs(ConnectionId from, const SlotInputs& inputs, Clock::time_point now);
    // Hashes are compared, never relayed: machines out of step with a
    // majority leave the race (OutOfStep), and with no majority it stops.
    Verdict OnHash(ConnectionId from, const StateHash& hash, Clock::time_point now);

    // A lobby that did not fill in time closes: each member is told why and
    // returned (the server disconnects them); the room is then empty.
    std::vector<ConnectionId> ExpireLobby(Clock::time_point now);

    // Time passing: announces racing slots silent for too long as absent,
    // and changes the input delay when the measured round trips ask for it.
    Closing Tick(Clock::time_point now, const RoundTripOf& roundTrip);

    // For the server's log.
    std::size_t races() const { return races_; }
    std::uint64_t raceFrames() const;  // the latest frame any slot's input is known for
    std::vector<std::string> RacerNames() const;
    std::size_t absentRacers() const;
    std::size_t people() const;  // racing and present, or waiting

  private:
    struct Member {
        ConnectionId connection = 0;
        bool bound = true;  // `connection` is still this member's
        std::string name;
        bool present = true;
        bool outOfStep = false;  // left for a hash the others disagreed with: no way back
        // The slot's input is known through this frame; bit i of `presses`
        // is frame `through - i` (64 frames kept, older are in the log).
        std::uint64_t through = 0;
        std::uint64_t presses = 0;
        Clock::time_point lastHeard;
        Clock::time_point absentSince;
        PressLog log;
    };
    struct Waiter {
        ConnectionId connection = 0;
        std::string name;
    };

    Member* Find(ConnectionId connection, std::uint8_t* slot = nullptr);
    // Present, or absent and still able to rejoin, as of the last tick.
    bool Holds(const Member& m) const;
    // Present racers by slot, then those waiting: the host first.
    std::vector<std::string> Names() const;
    std::optional<ConnectionId> Host() const;
    void TellLobby();
    void ToPresent(const ServerMessage& message);
    // Sent to the present machines and kept for machines that rejoin.
    void Record(const ServerMessage& message);
    // `tellItself`: also to the slot's own connection, which may not know.
    void MarkAbsent(std::uint8_t slot, Clock::time_point now, bool judge = true,
                    bool tellItself = true);
    void Rejoin(std::uint8_t slot, ConnectionId connection, Clock::time_point now);
    void JudgeHashes(Clock::time_point now);
    std::uint8_t RacingMask() const;
    // Frame through which the slowest other present slot's input is known,
    // or nothing when `slot` races alone.
    std::optional<std::uint64_t> SlowestOther(std::uint8_t slot) const;
    void ConsiderDelay(Clock::time_point now, const RoundTripOf& roundTrip);

    std::string code_;
    std::uint8_t players_;
    std::int32_t sceneIndex_;
    const RelaySettings& settings_;
    Outbox outbox_;
    std::vector<Waiter> lobby_;    // waiting for a race, in the order they came
    std::vector<Member> members_;  // the race's, by slot
    bool racing_ = false;
    std::size_t races_ = 0;
    RaceStart start_;                     // the race's, without anyone's slot
    std::vector<ServerMessage> history_;  // delay changes, comings and goings, in order
    HashJury jury_;
    std::uint32_t delay_;
    Clock::time_point lastDelayChange_;
    std::uint64_t lastChangeFrom_ = 0;  // the frame the last DelayChange holds from
    Clock::time_point opened_;
    Clock::time_point lastTick_;  // the latest time the room was told of
};

}  // namespace lapout
