#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/lockstep/RoomLink.h"

namespace lapout::test {

// A relay in memory for one room, with a RoomLink per client: what a client
// sends reaches the others when the test calls Deliver(), so tests decide
// what is lost, repeated or reordered. It relays like the real server and
// never simulates.
class MemoryRoom {
  public:
    struct Faults {
        double loss = 0.0;       // share of SlotInputs packets dropped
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
    // Hands everything sent since the last call to its receivers.
    void Deliver();
    // The client in `slot` is gone: nothing it sends is relayed any more,
    // and the others hear PlayerLeft from the frame after its last relayed input.
    void Kill(std::uint8_t slot);
    // Sends `message` to every client still there, as the server would.
    void Broadcast(const ServerMessage& message);
    // The largest frame relayed for each slot so far.
    std::uint64_t RelayedThrough(std::uint8_t slot) const;

  private:
    class Link;
    struct Client {
        Link* link = nullptr;
        std::int32_t slot = -1;
        std::string name;
        bool gone = false;
        std::uint64_t relayedThrough = 0;
        std::uint64_t presses = 0;  // bit i: frame relayedThrough - i
    };
    struct InFlight {
        std::size_t from;
        ClientMessage message;
    };

    void FromClient(std::size_t id, const ClientMessage& message);
    void Join(std::size_t id, std::uint8_t players, std::int32_t scene, const std::string& name);
    void Relay(std::size_t from, const ServerMessage& message);

    std::uint64_t seed_;
    std::uint32_t inputDelay_;
    std::string code_ = "TESTRM";
    std::uint8_t players_ = 0;
    std::int32_t scene_ = -1;
    std::vector<Client> clients_;
    std::vector<std::size_t> joined_;  // client ids in join order: their slots
    std::vector<InFlight> inFlight_;
    Faults faults_;
    std::mt19937 random_{1};
    bool started_ = false;
};

}  // namespace lapout::test
