/*
 * Talks to a server on the local machine over a plain ENet connection. The constructor only begins
 * to connect; the connection, incoming messages and a disconnect take effect in Poll(), so a test
 * has to call it repeatedly.
 */
#include "support/RawEnetClient.h"

#include <enet/enet.h>

#include <stdexcept>

namespace lapout {

RawEnetClient::RawEnetClient(std::uint16_t port, std::uint32_t connectData) {
    // No address, since this host only connects outwards, to a single peer; the zeros leave
    // bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, RoomCodec::kChannels, 0, 0);
    if (!host_) throw std::runtime_error("no UDP socket for a test client");
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, RoomCodec::kChannels, connectData);
}

RawEnetClient::~RawEnetClient() {
    // Does not wait for the server's answer, as no Poll() follows.
    if (connected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

void RawEnetClient::Poll() {
    ENetEvent event;
    // A timeout of 0 never blocks; the loop ends when no event is left.
    while (enet_host_service(host_, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            connected_ = false;
            closedWith_ = event.data;
        }
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            ServerMessage message;
            std::string error;
            if (RoomCodec::DecodeServer({event.packet->data, event.packet->dataLength}, message,
                                        error))
                received.push_back(std::move(message));
            // A received packet belongs to the caller and is freed whether or not it decoded.
            enet_packet_destroy(event.packet);
        }
    }
}

void RawEnetClient::SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           channel == RoomCodec::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet only when the send succeeds.
    if (enet_peer_send(peer_, channel, packet) < 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

}  // namespace lapout
