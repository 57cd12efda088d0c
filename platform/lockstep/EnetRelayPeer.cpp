/*
 * Carries the relay's traffic to one client over an ENet peer: messages become packets on the
 * channel RoomCodec picks, and the peer's own counters tell how long it has been silent and how
 * long its round trips take. Sends and pings are only queued here; they leave when the host is
 * next serviced or flushed.
 */
#include "platform/lockstep/EnetRelayPeer.h"

#include <enet/enet.h>
#include <enet/time.h>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

void EnetRelayPeer::Send(const ServerMessage& message, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t channel = RoomCodec::ChannelOf(message);
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           channel == RoomCodec::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes the packet over only when the send succeeds; a refused one must be freed here.
    if (enet_peer_send(peer_, channel, packet) < 0) enet_packet_destroy(packet);
}

void EnetRelayPeer::Close(std::uint32_t reason) {
    // Later, not now: the refusals queued before it still reach the client.
    enet_peer_disconnect_later(peer_, reason);
}

void EnetRelayPeer::CloseNow(std::uint32_t reason) {
    enet_peer_disconnect_now(peer_, reason);
}

void EnetRelayPeer::KeepAlive() {
    enet_peer_ping(peer_);
}

// Measured against the host's last service time, so the figure grows only while the host is being
// serviced.
std::uint32_t EnetRelayPeer::UnansweredMs() const {
    // ENet notes the time of the peer's latest acknowledgement.
    return ENET_TIME_DIFFERENCE(peer_->host->serviceTime, peer_->lastReceiveTime);
}

// Drops the connection without telling the client and without a disconnect event on this side.
void EnetRelayPeer::Abandon() {
    peer_->data = nullptr;
    enet_peer_reset(peer_);
}

RelayRoom::RoundTrip EnetRelayPeer::RoundTrip() const {
    return RelayRoom::RoundTrip{static_cast<double>(peer_->roundTripTime),
                                static_cast<double>(peer_->roundTripTimeVariance)};
}

}  // namespace lapout
