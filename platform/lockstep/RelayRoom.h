#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/RelaySettings.h"
#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// One room on the relay server: its lobby, then its race's slots. It knows
// connections by number and never touches the network: what it says goes
// through the outbox. It trusts no connection about another's slot, and
// keeps each slot's recent presses so that every other machine hears one
// consistent story however packets were lost, repeated or reordered.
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
        kIgnored,  // harmless and useless: before the race, or from a gone slot
        kRefused,  // the sender broke a rule (counted against it)
    };

    // `opened`: when the room was created; its lobby lasts the settings'
    // lobbyTimeoutMs from then.
    RelayRoom(std::string code, std::uint8_t players, std::int32_t sceneIndex,
              const RelaySettings& settings, Outbox outbox, Clock::time_point opened);

    const std::string& code() const { return code_; }
    std::uint8_t players() const { return players_; }
    std::int32_t sceneIndex() const { return sceneIndex_; }
    bool racing() const { return racing_; }
    bool full() const { return members_.size() == players_; }
    // No one is left in it: the server closes it.
    bool empty() const;
    std::uint32_t inputDelay() const { return delay_; }

    // Adds a connection to the lobby and tells everyone there who is in;
    // the reason when it cannot join.
    std::optional<std::string> Join(ConnectionId connection, std::string name);
    // Sends every member its RaceStart; call once full.
    void Start(std::uint64_t seed, Clock::time_point now);
    // A connection closed or timed out: gone from the lobby, or announced
    // to the race's others from the frame after its last relayed input.
    void Leave(ConnectionId connection);

    Verdict OnInputs(ConnectionId from, const SlotInputs& inputs, Clock::time_point now);
    Verdict OnHash(ConnectionId from, const StateHash& hash);

    // A lobby that did not fill in time closes: each member is told why and
    // returned (the server disconnects them); the room is then empty.
    std::vector<ConnectionId> ExpireLobby(Clock::time_point now);

    // Time passing: announces racing slots silent for too long (returned,
    // so the server closes their connections) and changes the input delay
    // when the measured round trips ask for it.
    std::vector<ConnectionId> Tick(Clock::time_point now, const RoundTripOf& roundTrip);

  private:
    struct Member {
        ConnectionId connection = 0;
        std::string name;
        bool present = true;
        // The slot's input is known through this frame; bit i of `presses`
        // is frame `through - i` (64 frames kept, older are settled).
        std::uint64_t through = 0;
        std::uint64_t presses = 0;
        Clock::time_point lastHeard;
    };

    Member* Find(ConnectionId connection, std::uint8_t* slot = nullptr);
    std::vector<std::string> Names() const;
    void ToOthers(std::uint8_t slot, const ServerMessage& message);
    void Announce(std::uint8_t slot);
    // Frame through which the slowest other present slot's input is known,
    // or nothing when `slot` races alone.
    std::optional<std::uint64_t> SlowestOther(std::uint8_t slot) const;
    void ConsiderDelay(Clock::time_point now, const RoundTripOf& roundTrip);

    std::string code_;
    std::uint8_t players_;
    std::int32_t sceneIndex_;
    const RelaySettings& settings_;
    Outbox outbox_;
    std::vector<Member> members_;  // by slot once racing
    bool racing_ = false;
    std::uint32_t delay_;
    Clock::time_point lastDelayChange_;
    std::uint64_t lastChangeFrom_ = 0;  // the frame the last DelayChange holds from
    Clock::time_point opened_;
};

}  // namespace lapout
