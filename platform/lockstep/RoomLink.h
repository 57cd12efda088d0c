#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// One client's connection to a room, as the lockstep race sees it. The
// ENet client implements it over the network; tests can implement it in
// memory. Nothing blocks: Poll() does the network's work, Receive() hands
// over what arrived.
class RoomLink {
  public:
    virtual ~RoomLink() = default;

    // Sends and receives what is due; call every frame the game draws.
    virtual void Poll() = 0;
    // SlotInputs go unreliable and sequenced; everything else reliable.
    virtual void Send(const ClientMessage& message) = 0;
    // Sends SlotInputs that no later ones will repeat (a machine's last
    // before it leaves its race) so that they arrive however many packets
    // are lost: the others need them to finish. A link whose messages all
    // arrive anyway just sends.
    virtual void SendReliably(const ClientMessage& message) { Send(message); }
    // The next message from the server, oldest first.
    virtual std::optional<ServerMessage> Receive() = 0;
    // Set once the connection is lost or refused for good: why.
    virtual std::optional<std::string> Failure() const = 0;
    // After a Failure(), starts a new connection to the same server (what
    // was sent before is gone); false when this link cannot.
    virtual bool Reconnect() { return false; }
    // The measured round trip to the server, milliseconds (0 until known).
    virtual double RoundTripMs() const = 0;
    // Blocks until something may have arrived or `most` has passed, so a
    // machine that waits for the others sleeps instead of spinning. A link
    // without a socket to watch just sleeps.
    virtual void WaitForTraffic(std::chrono::microseconds most) {
        std::this_thread::sleep_for(most);
    }
};

}  // namespace lapout
