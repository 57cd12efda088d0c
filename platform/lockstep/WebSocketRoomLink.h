#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/RoomLink.h"

namespace lapout {

// The web build's link to a relay server: the browser's WebSocket (Node's
// global one for the Node runner), one binary message a packet, speaking the
// subprotocol of this protocol version. Messages arrive through the
// browser's event loop between frames; Receive() hands them over. TCP is
// reliable and in order, so an input that the socket cannot take yet is
// skipped: the next one repeats its frames. A refused or lost connection, or
// a message the server should never send, ends the link with Failure().
class WebSocketRoomLink : public RoomLink {
  public:
    // Connects to ws://HOST:PORT/ (wss:// when the page itself came over https).
    WebSocketRoomLink(const std::string& host, std::uint16_t port);
    ~WebSocketRoomLink() override;
    WebSocketRoomLink(const WebSocketRoomLink&) = delete;
    WebSocketRoomLink& operator=(const WebSocketRoomLink&) = delete;

    void Poll() override {}
    void Send(const ClientMessage& message) override;
    // Never skipped, however full the socket's buffer.
    void SendReliably(const ClientMessage& message) override;
    std::optional<ServerMessage> Receive() override;
    std::optional<std::string> Failure() const override { return failure_; }
    // The browser's WebSocket has no round-trip measure; the server measures its own.
    double RoundTripMs() const override { return 0.0; }
    // Under Node the race's loop waits here, handing the event loop its turn.
    void WaitForTraffic(std::chrono::microseconds most) override;

    // Called from the socket's events.
    void OnOpen();
    void OnMessage(const std::uint8_t* bytes, std::size_t size, bool text);
    void OnError();
    void OnClose(std::uint16_t code);

  private:
    void Transmit(const std::vector<std::uint8_t>& bytes);
    void Fail(std::string why);

    std::string where_;  // HOST:PORT, for messages
    int socket_ = 0;     // the browser's socket handle, 0 when none
    bool open_ = false;
    std::optional<std::string> failure_;
    std::vector<ClientMessage> waiting_;  // sent before the socket was open
    std::deque<ServerMessage> received_;
};

}  // namespace lapout
