#pragma once

#include "platform/lockstep/RelayPeer.h"
#include "platform/lockstep/WebSocketListener.h"

namespace lapout {

// A relay connection over a WebSocket. TCP delivers everything in order, so
// there is no unreliable channel: SlotInputs not yet sent are replaced by
// the slot's newer ones instead (see WebSocketListener).
class WebSocketRelayPeer : public RelayPeer {
  public:
    WebSocketRelayPeer(WebSocketListener& listener, WebSocketListener::SocketId socket)
        : listener_(listener), socket_(socket) {}

    void Send(const ServerMessage& message, const std::vector<std::uint8_t>& bytes) override;
    void Close(std::uint32_t reason) override { listener_.Close(socket_, reason); }
    void CloseNow(std::uint32_t reason) override { listener_.Close(socket_, reason); }
    RelayRoom::RoundTrip RoundTrip() const override { return listener_.RoundTrip(socket_); }

  private:
    WebSocketListener& listener_;
    WebSocketListener::SocketId socket_;
};

}  // namespace lapout
