#pragma once

#include <cstdint>
#include <vector>

#include "platform/lockstep/RelayRoom.h"
#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// One connection to the relay server, whatever carries it (ENet over UDP, a
// WebSocket over TCP). The server and its rooms speak to connections only
// through this, so a room never knows how a player came in.
class RelayPeer {
  public:
    virtual ~RelayPeer() = default;

    // Queues `bytes`, the encoding of `message`, for the peer. SlotInputs may
    // be dropped when a newer one for the same slot supersedes them (each
    // repeats the slot's last 64 frames); everything else arrives in order.
    virtual void Send(const ServerMessage& message, const std::vector<std::uint8_t>& bytes) = 0;
    // Closes once what is queued has gone out, telling the peer `reason`
    // (a RoomCodec::Disconnect). The server hears the close later.
    virtual void Close(std::uint32_t reason) = 0;
    // Closes at once: the server is stopping.
    virtual void CloseNow(std::uint32_t reason) = 0;
    // The measured round trip and its variation, milliseconds.
    virtual RelayRoom::RoundTrip RoundTrip() const = 0;
    // Asks the peer for an answer, so that a quiet connection still shows
    // whether it is alive (ENet: a ping it acknowledges). A transport that
    // watches its connections itself does nothing.
    virtual void KeepAlive() {}
    // How long the peer has acknowledged nothing, milliseconds; 0 for a
    // transport that closes silent connections itself.
    virtual std::uint32_t UnansweredMs() const { return 0; }
    // Forgets a connection that stopped answering, without a goodbye: the
    // server hears no close for it.
    virtual void Abandon() {}
};

}  // namespace lapout
