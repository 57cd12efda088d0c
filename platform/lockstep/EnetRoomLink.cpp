#include "platform/lockstep/EnetRoomLink.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

namespace {
// What the server may leave unread before the link stops receiving: far
// more than a race's messages between two frames.
constexpr std::size_t kMaxReceived = 4096;
// Leaving waits at most this long for the server to take the last messages
// and acknowledge the goodbye (a few resends on a lossy link), and at most
// the second while the server answers nothing at all.
constexpr std::chrono::milliseconds kGoodbyeWait{1500};
constexpr std::chrono::milliseconds kGoodbyeUnanswered{400};
constexpr enet_uint32 kGoodbyeServiceMs = 10;
}  // namespace

EnetRoomLink::EnetRoomLink(const std::string& host, std::uint16_t port, Settings settings)
    : where_(host + ":" + std::to_string(port)), hostName_(host), port_(port), settings_(settings) {
    host_ = enet_host_create(nullptr, 1, RoomCodec::kChannels, 0, 0);
    if (!host_) throw std::runtime_error("cannot open a UDP socket for " + where_);
    Connect();
}

bool EnetRoomLink::Connect() {
    ENetAddress address{};
    address.port = port_;
    if (enet_address_set_host(&address, hostName_.c_str()) != 0) {
        Fail("Unknown host " + hostName_);
        return false;
    }
    peer_ = enet_host_connect(host_, &address, RoomCodec::kChannels, RoomCodec::kConnectData);
    if (!peer_) {
        Fail("Cannot connect to " + where_);
        return false;
    }
    enet_peer_timeout(peer_, 0, settings_.timeoutMs, settings_.timeoutMs);
    enet_peer_ping_interval(peer_, settings_.pingIntervalMs);
    enet_host_flush(host_);
    return true;
}

bool EnetRoomLink::Reconnect() {
    if (!failure_) return true;
    failure_.reset();
    received_.clear();
    return Connect();
}

EnetRoomLink::~EnetRoomLink() {
    if (peer_ && connected_) {
        // A goodbye the server acknowledges, so the others hear at once that
        // this machine left; a lost one would cost them the server's wait
        // for a silent player. It goes once every reliable message before it
        // has arrived (this machine's last inputs among them), so the server
        // never hears of the leaving before them. Bounded: a dead link must
        // not hold the exit.
        enet_peer_disconnect_later(peer_, 0);
        using SteadyClock = std::chrono::steady_clock;
        const auto until = SteadyClock::now() + kGoodbyeWait;
        auto heard = SteadyClock::now();
        enet_uint32 lastAnswer = peer_->lastReceiveTime;
        ENetEvent event;
        bool acknowledged = false;
        while (!acknowledged && SteadyClock::now() < until &&
               SteadyClock::now() - heard < kGoodbyeUnanswered) {
            const int got = enet_host_service(host_, &event, kGoodbyeServiceMs);
            if (got > 0 || peer_->lastReceiveTime != lastAnswer) heard = SteadyClock::now();
            lastAnswer = peer_->lastReceiveTime;
            if (got <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            acknowledged = event.type == ENET_EVENT_TYPE_DISCONNECT;
        }
        if (!acknowledged) {
            enet_peer_disconnect_now(peer_, 0);
            enet_host_flush(host_);
        }
    }
    enet_host_destroy(host_);
}

void EnetRoomLink::WaitForTraffic(std::chrono::microseconds most) {
    if (failure_ || most.count() <= 0) return;
    // ENet's own timers (resends, pings) run in Poll; a wait of a frame or
    // two keeps them on time.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(most).count();
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(std::max<long long>(ms, 1)));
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
            case ENET_EVENT_TYPE_CONNECT: {
                connected_ = true;
                heardAt_ = lastKeepAlive_ = host_->serviceTime;
                enet_peer_timeout(peer_, 0, EnetLibrary::kTimeoutOutOfReachMs,
                                  EnetLibrary::kTimeoutOutOfReachMs);
                // ENet thins out unreliable packets when round trips grow, as
                // they do on a lossy link while resends pile up; a race's
                // inputs are a few bytes a frame, and every one thinned out
                // is a frame the others wait.
                enet_peer_throttle_configure(peer_, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_SCALE, 0);
                for (const auto& [message, channel] : waiting_)
                    Transmit(RoomCodec::EncodeClient(message), channel);
                waiting_.clear();
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                heardAt_ = host_->serviceTime;
                ServerMessage message;
                std::string error;
                const bool ok = RoomCodec::DecodeServer(
                    {event.packet->data, event.packet->dataLength}, message, error);
                enet_packet_destroy(event.packet);
                if (!ok) {
                    Fail("The server at " + where_ + " sent a malformed packet: " + error);
                } else if (received_.size() >= kMaxReceived) {
                    Fail("The server at " + where_ + " sent more than the game read");
                } else {
                    received_.push_back(std::move(message));
                }
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                peer_ = nullptr;
                // The server always says why it closes a connection: no
                // reason means ENet gave up waiting, because the server
                // stopped or the network between is down.
                if (event.data == 0) {
                    FailUnanswered(connected_ ? settings_.silenceMs : settings_.timeoutMs);
                } else {
                    Fail("The server at " + where_ + " closed the connection: " +
                         RoomCodec::Describe(static_cast<RoomCodec::Disconnect>(event.data)));
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    WatchAnswers();
    if (!failure_) enet_host_flush(host_);
}

void EnetRoomLink::WatchAnswers() {
    if (failure_ || !connected_ || !peer_) return;
    const enet_uint32 now = host_->serviceTime;
    // A race's relayed inputs already show the server is there; a quiet
    // lobby is asked.
    if (ENET_TIME_DIFFERENCE(now, lastKeepAlive_) >= settings_.keepAliveMs &&
        ENET_TIME_DIFFERENCE(now, heardAt_) >= settings_.keepAliveMs) {
        enet_peer_ping(peer_);
        lastKeepAlive_ = now;
    }
    // ENet notes the time of the server's latest acknowledgement.
    const enet_uint32 unanswered = std::min(ENET_TIME_DIFFERENCE(now, heardAt_),
                                            ENET_TIME_DIFFERENCE(now, peer_->lastReceiveTime));
    if (unanswered >= settings_.silenceMs) FailUnanswered(settings_.silenceMs);
}

void EnetRoomLink::FailUnanswered(std::uint32_t ms) {
    Fail("No answer from the server at " + where_ + " for " +
         (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms") +
         ": it stopped, or the network between is down");
}

void EnetRoomLink::Send(const ClientMessage& message) {
    SendOn(message, RoomCodec::ChannelOf(message));
}

void EnetRoomLink::SendReliably(const ClientMessage& message) {
    // The server reads a message the same on either channel.
    SendOn(message, RoomCodec::kReliableChannel);
}

void EnetRoomLink::SendOn(const ClientMessage& message, std::uint8_t channel) {
    if (failure_) return;
    if (!connected_) {
        waiting_.push_back({message, channel});
        return;
    }
    Transmit(RoomCodec::EncodeClient(message), channel);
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
