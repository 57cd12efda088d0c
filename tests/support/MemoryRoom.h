#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/lockstep/RelayRoom.h"
#include "platform/lockstep/RelaySettings.h"
#include "platform/lockstep/RoomLink.h"

namespace lapout::test {

// One room of the real relay (RelayRoom) in memory, with a RoomLink per
// client: what a client sends reaches the room when the test calls
// Deliver(), so tests decide what is lost, repeated or reordered on the way
// in. The first CreateRoom opens the room under the code TESTRM; JoinRoom
// joins it. Time does not pass unless the test says so (Pass): until then no
// one is announced absent and the delay does not change by itself.
class MemoryRoom {
  public:
    static constexpr const char* kCode = "TESTRM";

    struct Faults {
        double loss = 0.0;       // share of SlotInputs packets dropped (unless sent reliably)
        double duplicate = 0.0;  // share delivered twice
        bool reorder = false;    // deliver each round's packets in a shuffled order
        std::uint32_t seed = 1;
    };

    explicit MemoryRoom(std::uint64_t seed = 42, std::uint32_t inputDelay = 4);
    ~MemoryRoom();

    // A new client's link; the room lives as long as its links are used.
    std::unique_ptr<RoomLink> Connect();
    void SetFaults(const Faults& faults) {
        faults_ = faults;
        random_.seed(faults.seed);
    }
    // Hands everything sent since the last call to the room.
    void Deliver();
    // The client in `slot` is gone: the room announces it as the server
    // does for a closed connection, and nothing it sends arrives any more.
    // Its link fails; with `reconnects` it can open a new connection.
    void Kill(std::uint8_t slot, bool reconnects = false);
    // Time passes on the room's clock: silent players are announced
    // absent, as the server does (round trips count as 0).
    void Pass(std::chrono::milliseconds time);
    RelaySettings& settings() { return settings_; }
    // Sends `message` to every client still there, as the server would.
    void Broadcast(const ServerMessage& message);
    // The largest frame relayed for each slot so far.
    std::uint64_t RelayedThrough(std::uint8_t slot) const;

  private:
    class Link;
    struct InFlight {
        std::size_t from;
        ClientMessage message;
        bool reliable = false;  // never lost to the faults
    };

    void FromClient(std::size_t id, const ClientMessage& message, bool reliable);

    std::uint64_t seed_;
    RelaySettings settings_;
    std::unique_ptr<RelayRoom> room_;
    std::vector<Link*> links_;  // by connection id
    std::vector<std::uint64_t> relayedThrough_ = std::vector<std::uint64_t>(6, 0);
    std::vector<InFlight> inFlight_;
    Faults faults_;
    std::mt19937 random_{1};
    RelayRoom::Clock::time_point now_{};
};

}  // namespace lapout::test
