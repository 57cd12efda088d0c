#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lockstep/EnetLibrary.h"
#include "platform/lockstep/RoomLink.h"

struct _ENetHost;
struct _ENetPeer;

namespace lapout {

// A client's link to a relay server over ENet: SlotInputs unreliable and
// sequenced on channel 1, everything else reliable on channel 0. Messages
// sent before the connection is up wait for it. A refused or lost
// connection, or a packet the server should never send, ends the link with
// Failure() saying why.
class EnetRoomLink : public RoomLink {
  public:
    struct Settings {
        // Giving up on a connection that does not come up, milliseconds.
        // Under 20 % loss in bursts, 1 room in 20 did not come up within
        // 5 s: ENet's resends of the connect back off, and a burst ate them
        // all.
        std::uint32_t timeoutMs = 10000;
        // Giving up on one that was up once the server has answered nothing
        // (no packet, no acknowledgement of the link's pings) this long,
        // milliseconds: a few seconds of a bad network is no reason to leave
        // a lobby or a race (the server tells a race when a player has been
        // silent too long, and that player rejoins).
        std::uint32_t silenceMs = 15000;
        // The link pings a server it has had no packet from for this long,
        // milliseconds, and again as often, so that a quiet lobby still
        // shows whether the server answers.
        std::uint32_t keepAliveMs = 500;
        // ENet's keep-alive ping, milliseconds: how often the round trip is
        // measured when nothing reliable flows.
        std::uint32_t pingIntervalMs = 100;
    };

    // Starts connecting to `host` (a name or an address) on UDP `port`.
    // Throws std::runtime_error when ENet cannot start; an unknown host is a
    // Failure().
    EnetRoomLink(const std::string& host, std::uint16_t port, Settings settings);
    EnetRoomLink(const std::string& host, std::uint16_t port)
        : EnetRoomLink(host, port, Settings{}) {}
    ~EnetRoomLink() override;
    EnetRoomLink(const EnetRoomLink&) = delete;
    EnetRoomLink& operator=(const EnetRoomLink&) = delete;

    // "HOST:PORT" split, or false with `error` saying what is wrong.
    static bool ParseAddress(std::string_view text, std::string& host, std::uint16_t& port,
                             std::string& error);

    void Poll() override;
    void Send(const ClientMessage& message) override;
    void SendReliably(const ClientMessage& message) override;
    std::optional<ServerMessage> Receive() override;
    std::optional<std::string> Failure() const override { return failure_; }
    bool Reconnect() override;
    double RoundTripMs() const override;
    void WaitForTraffic(std::chrono::microseconds most) override;

    bool connected() const { return connected_; }

  private:
    void SendOn(const ClientMessage& message, std::uint8_t channel);
    void Transmit(const std::vector<std::uint8_t>& bytes, std::uint8_t channel);
    void Fail(std::string why);
    void FailUnanswered(std::uint32_t ms);
    bool Connect();
    // Once up: keeps the server answering, and fails when it has not.
    void WatchAnswers();

    EnetLibrary enet_;
    std::string where_;  // HOST:PORT, for messages
    std::string hostName_;
    std::uint16_t port_ = 0;
    Settings settings_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::uint32_t heardAt_ = 0;        // ENet's clock, milliseconds: the server's latest packet
    std::uint32_t lastKeepAlive_ = 0;  // ENet's clock: the latest ping
    std::optional<std::string> failure_;
    // Sent before the connection was up, each with its channel.
    std::vector<std::pair<ClientMessage, std::uint8_t>> waiting_;
    std::deque<ServerMessage> received_;
};

}  // namespace lapout
