#include "platform/lockstep/EnetRoomLink.h"

#include <enet/enet.h>

#include <charconv>
#include <stdexcept>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

namespace {
// What the server may leave unread before the link stops receiving: far
// more than a race's messages between two frames.
constexpr std::size_t kMaxReceived = 4096;
}  // namespace

EnetRoomLink::EnetRoomLink(const std::string& host, std::uint16_t port, Settings settings)
    : where_(host + ":" + std::to_string(port)), settings_(settings) {
    host_ = enet_host_create(nullptr, 1, RoomCodec::kChannels, 0, 0);
    if (!host_) throw std::runtime_error("cannot open a UDP socket for " + where_);
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        Fail("unknown host " + host);
        return;
    }
    peer_ = enet_host_connect(host_, &address, RoomCodec::kChannels, RoomCodec::kConnectData);
    if (!peer_) {
        Fail("cannot connect to " + where_);
        return;
    }
    enet_peer_timeout(peer_, 0, settings_.timeoutMs, settings_.timeoutMs);
    enet_peer_ping_interval(peer_, settings_.pingIntervalMs);
    enet_host_flush(host_);
}

EnetRoomLink::~EnetRoomLink() {
    if (peer_ && connected_) {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
    }
    enet_host_destroy(host_);
}

bool EnetRoomLink::ParseAddress(std::string_view text, std::string& host, std::uint16_t& port,
                                std::string& error) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        error = "'" + std::string(text) + "' is not HOST:PORT";
        return false;
    }
    const std::string_view digits = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) {
        error = "'" + std::string(digits) + "' is not a port number from 1 to 65535";
        return false;
    }
    host = std::string(text.substr(0, colon));
    port = static_cast<std::uint16_t>(value);
    return true;
}

void EnetRoomLink::Poll() {
    if (failure_) return;
    ENetEvent event;
    while (!failure_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                for (const ClientMessage& message : waiting_)
                    Transmit(RoomCodec::EncodeClient(message), RoomCodec::ChannelOf(message));
                waiting_.clear();
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ServerMessage message;
                std::string error;
                const bool ok = RoomCodec::DecodeServer(
                    {event.packet->data, event.packet->dataLength}, message, error);
                enet_packet_destroy(event.packet);
                if (!ok) {
                    Fail(where_ + " sent a malformed packet: " + error);
                } else if (received_.size() >= kMaxReceived) {
                    Fail(where_ + " sent more than the game read");
                } else {
                    received_.push_back(std::move(message));
                }
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                peer_ = nullptr;
                if (!connected_) {
                    Fail(event.data == 0 ? "no answer from " + where_
                                         : where_ + ": " +
                                               RoomCodec::Describe(
                                                   static_cast<RoomCodec::Disconnect>(event.data)));
                } else {
                    Fail("lost the connection to " + where_ + ": " +
                         RoomCodec::Describe(static_cast<RoomCodec::Disconnect>(event.data)));
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (!failure_) enet_host_flush(host_);
}

void EnetRoomLink::Send(const ClientMessage& message) {
    if (failure_) return;
    std::vector<std::uint8_t> bytes = RoomCodec::EncodeClient(message);
    if (!connected_) {
        waiting_.push_back(message);
        return;
    }
    Transmit(bytes, RoomCodec::ChannelOf(message));
    // Out now rather than at the next Poll: a frame sooner at the others.
    enet_host_flush(host_);
}

void EnetRoomLink::Transmit(const std::vector<std::uint8_t>& bytes, std::uint8_t channel) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           channel == RoomCodec::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer_, channel, packet) < 0) enet_packet_destroy(packet);
}

std::optional<ServerMessage> EnetRoomLink::Receive() {
    if (received_.empty()) return std::nullopt;
    ServerMessage message = std::move(received_.front());
    received_.pop_front();
    return message;
}

double EnetRoomLink::RoundTripMs() const {
    return connected_ && peer_ ? static_cast<double>(peer_->roundTripTime) : 0.0;
}

void EnetRoomLink::Fail(std::string why) {
    if (failure_) return;
    failure_ = std::move(why);
    if (peer_) {
        enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
    }
    connected_ = false;
    waiting_.clear();
}

}  // namespace lapout
