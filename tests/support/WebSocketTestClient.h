#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/RoomCodec.h"
#include "platform/lockstep/RoomMessages.h"

struct lws;
struct lws_context;

namespace lapout {

// A WebSocket client for the relay's tests (libwebsockets' client side), as
// a browser would connect: one binary message per packet. It can send raw
// bytes and ask for another subprotocol, which the game never would.
class WebSocketTestClient {
  public:
    explicit WebSocketTestClient(std::uint16_t port, std::string subprotocol = "");
    ~WebSocketTestClient();
    WebSocketTestClient(const WebSocketTestClient&) = delete;
    WebSocketTestClient& operator=(const WebSocketTestClient&) = delete;

    // Handles what is due without waiting.
    void Poll();
    void SendBytes(std::vector<std::uint8_t> bytes);
    void Send(const ClientMessage& message) { SendBytes(RoomCodec::EncodeClient(message)); }
    std::optional<ServerMessage> Receive();

    bool connected() const { return connected_; }
    bool closed() const { return closed_; }
    // The code of the server's close frame, when it sent one.
    std::optional<std::uint16_t> closeCode() const { return closeCode_; }

  private:
    static int Callback(lws* wsi, int reason, void* user, void* in, std::size_t len);

    lws_context* context_ = nullptr;
    lws* wsi_ = nullptr;
    std::string subprotocol_;
    bool connected_ = false;
    bool closed_ = false;
    std::optional<std::uint16_t> closeCode_;
    std::deque<std::vector<std::uint8_t>> outgoing_;
    std::vector<std::uint8_t> incoming_;
    std::deque<ServerMessage> received_;
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace lapout
