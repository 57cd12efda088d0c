#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/EnetLibrary.h"
#include "platform/lockstep/RefusalLog.h"
#include "platform/lockstep/RelayPeer.h"
#include "platform/lockstep/RelayRoom.h"
#include "platform/lockstep/RelaySettings.h"
#include "platform/lockstep/ServerSummary.h"

struct _ENetHost;
struct _ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace lapout {

class WebSocketListener;

// The relay server of online races: many rooms on one ENet host and, when
// the settings name a TCP port, a WebSocket listener for browsers beside it
// (the same messages, one a binary message; see RelayPeer). It relays
// and never simulates. Rooms are found by code; CreateRoom opens a room
// under a fresh code, JoinRoom joins an open one (an unknown code is
// refused, so a typo never opens a lobby nobody else finds), and the race
// starts with a seed from the OS's random source once the room is full.
// Every packet is checked (see RoomCodec) and rated per connection; a
// connection that keeps breaking the rules is closed. One address holds a
// bounded share of connections and rooms, and a lobby a bounded time, so no
// one stranger can fill the server. Single-threaded: call Poll() in a loop.
class RelayServer {
  public:
    using Clock = std::chrono::steady_clock;
    using LogSink = std::function<void(const std::string&)>;
    // Throws std::runtime_error when the port cannot be bound.
    RelayServer(const RelaySettings& settings, LogSink log);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // The port listened on (the one the system picked when asked for 0).
    std::uint16_t port() const;
    // The TCP port WebSockets are accepted on, when they are.
    std::optional<std::uint16_t> webSocketPort() const;
    // Handles what arrives within `waitMs` (returning as soon as something
    // did, plus the settings' gathering time, and was handled), then what
    // time asks for (silent players, delay changes), and sends what is due.
    void Poll(std::uint32_t waitMs);

    std::size_t rooms() const { return rooms_.size(); }
    std::size_t connections() const { return connections_.size(); }

  private:
    using ConnectionId = RelayRoom::ConnectionId;
    struct Connection;

    void OpenWebSockets(std::uint16_t port);
    void Dispatch(ENetEvent& event);
    void OnConnect(_ENetPeer* peer, std::uint32_t data);
    // A new connection of either transport; 0 when it was turned away.
    ConnectionId Admit(std::unique_ptr<RelayPeer> peer, std::uint32_t address);
    void OnPacket(ConnectionId id, const std::uint8_t* bytes, std::size_t size);
    void OnDisconnect(ConnectionId id);
    // Pings every connection now and then, and forgets those that answered
    // nothing for the settings' connectionTimeoutMs.
    void AbandonSilent(Clock::time_point now);
    void Handle(Connection& connection, const struct CreateRoom& create);
    void Handle(Connection& connection, const struct JoinRoom& join);
    // StartRace from a member of `room`.
    void Handle(Connection& connection, RelayRoom& room);
    void LogRaceStart(const RelayRoom& room);
    void LogRaceEnd(const std::string& code, std::size_t race, const std::string& how,
                    const std::vector<std::string>& racers, std::uint64_t frames,
                    std::size_t absent);
    void EnterRoom(Connection& connection, RelayRoom& room, std::string name);
    RelayRoom* OpenRoom(const std::string& code, std::uint8_t players, std::int32_t sceneIndex,
                        std::uint32_t owner);
    void CloseIfEmpty(const std::string& code);
    void ForgetShare(std::uint32_t address, std::size_t connections, std::size_t rooms);
    void Send(ConnectionId to, const ServerMessage& message);
    // `kind` counts it in the summary; `reason` is what the player is told.
    void Refuse(Connection& connection, const std::string& kind, std::string reason);
    // Counts a broken rule; true when the connection was closed for it.
    bool Strike(Connection& connection);
    void Drop(Connection& connection, std::uint32_t reason);
    void Tick(Clock::time_point now);

    RelaySettings settings_;
    LogSink log_;
    EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    ConnectionId nextId_ = 1;
    Clock::time_point lastTick_{};
    Clock::time_point lastKeepAlive_{};
    std::map<ConnectionId, std::unique_ptr<Connection>> connections_;
    std::map<std::string, std::unique_ptr<RelayRoom>> rooms_;
    // What each IP address holds: connections, and rooms it created (by code).
    struct AddressShare {
        std::size_t connections = 0;
        std::size_t rooms = 0;
    };
    std::map<std::uint32_t, AddressShare> addresses_;
    std::map<std::string, std::uint32_t> roomOwners_;
    RefusalLog refusals_;
    std::unique_ptr<WebSocketListener> webSockets_;
    std::map<std::uint32_t, ConnectionId> webSocketConnections_;  // by socket
    ServerSummary summary_;
};

}  // namespace lapout
