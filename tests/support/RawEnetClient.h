#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lockstep/EnetLibrary.h"
#include "platform/lockstep/RoomCodec.h"

struct _ENetHost;
struct _ENetPeer;

namespace lapout {

// A bare ENet client for tests that must send what the game never would:
// raw bytes, another connect version, floods.
class RawEnetClient {
  public:
    explicit RawEnetClient(std::uint16_t port, std::uint32_t connectData = RoomCodec::kConnectData);
    ~RawEnetClient();
    RawEnetClient(const RawEnetClient&) = delete;
    RawEnetClient& operator=(const RawEnetClient&) = delete;

    void Poll();
    void SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel);
    void Send(const ClientMessage& message) {
        SendBytes(RoomCodec::EncodeClient(message), RoomCodec::ChannelOf(message));
    }

    bool connected() const { return connected_; }
    // The server's disconnect data once it closed the connection.
    std::optional<std::uint32_t> closedWith() const { return closedWith_; }
    // Every well-formed message received, oldest first.
    std::vector<ServerMessage> received;

  private:
    EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::optional<std::uint32_t> closedWith_;
};

}  // namespace lapout
