#include "platform/lockstep/RelayServer.h"

#include <enet/enet.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/lockstep/OsRandom.h"
#include "platform/lockstep/RateLimiter.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/lockstep/RoomCodec.h"

namespace lapout {

namespace {

// Room rules run on a clock that needs no finer grain than this.
constexpr auto kTickEvery = std::chrono::milliseconds(10);
// Bigger than any message (the codec refuses more than kMaxPacketBytes), so
// ENet drops forged giant fragments before buffering them.
constexpr std::size_t kMaxEnetPacketBytes = 1024;
// What ENet may hold per connection while reassembling or waiting.
constexpr std::size_t kMaxWaitingBytes = 16 * 1024;

std::string SceneText(std::int32_t sceneIndex) {
    return sceneIndex < 0 ? "the default scene" : "scene " + std::to_string(sceneIndex);
}

}  // namespace

struct RelayServer::Connection {
    ConnectionId id = 0;
    ENetPeer* peer = nullptr;
    std::uint32_t address = 0;  // the peer's IPv4 address, as ENet holds it
    std::string room;  // empty until it joins one
    RateLimiter limiter;
    std::uint32_t strikes = 0;
    Clock::time_point connectedAt;
    bool closing = false;  // told to go: nothing more from it counts
};

RelayServer::RelayServer(const RelaySettings& settings, LogSink log)
    : settings_(settings),
      log_(std::move(log)),
      refusals_(std::chrono::milliseconds(settings_.refusalLogIntervalMs), log_) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (settings_.loopbackOnly) enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = settings_.port;
    host_ = enet_host_create(&address, settings_.maxConnections, RoomCodec::kChannels, 0, 0);
    if (!host_)
        throw std::runtime_error("cannot listen on UDP port " + std::to_string(settings_.port) +
                                 " (in use, or too many connections asked for)");
    host_->maximumPacketSize = kMaxEnetPacketBytes;
    host_->maximumWaitingData = kMaxWaitingBytes;
}

RelayServer::~RelayServer() {
    for (auto& [id, connection] : connections_)
        enet_peer_disconnect_now(connection->peer,
                                 static_cast<std::uint32_t>(RoomCodec::Disconnect::kShutdown));
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

std::uint16_t RelayServer::port() const {
    return host_->address.port;
}

void RelayServer::Poll(std::uint32_t waitMs) {
    ENetEvent event;
    int got = enet_host_service(host_, &event, waitMs);
    if (got > 0 && settings_.gatherUs > 0) {
        // Every ENet pass walks all connections: let the packets of the next
        // moment arrive too, so one pass serves them all.
        Dispatch(event);
        std::this_thread::sleep_for(std::chrono::microseconds(settings_.gatherUs));
        got = enet_host_service(host_, &event, 0);
    }
    for (; got > 0; got = enet_host_check_events(host_, &event)) Dispatch(event);
    Tick(Clock::now());
    enet_host_flush(host_);
}

void RelayServer::Dispatch(ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnPacket(event.peer, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void RelayServer::OnConnect(ENetPeer* peer, std::uint32_t data) {
    peer->data = nullptr;
    if (data != RoomCodec::kConnectData) {
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(RoomCodec::Disconnect::kVersion));
        return;
    }
    const Clock::time_point now = Clock::now();
    AddressShare& share = addresses_[peer->address.host];
    if (share.connections >= settings_.maxConnectionsPerAddress) {
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(RoomCodec::Disconnect::kCrowded));
        refusals_.Note("connection: too many from one address (limit " +
                           std::to_string(settings_.maxConnectionsPerAddress) +
                           ", --max-connections-per-address)",
                       now);
        return;
    }
    ++share.connections;
    auto connection = std::make_unique<Connection>(
        Connection{nextId_++,
                   peer,
                   peer->address.host,
                   {},
                   RateLimiter(settings_.packetsPerSecond, settings_.packetBurst, now),
                   0,
                   now,
                   false});
    // A connection lost for longer than a player may be silent ends here too.
    enet_peer_timeout(peer, 0, settings_.goneAfterMs, settings_.goneAfterMs);
    enet_peer_ping_interval(peer, settings_.pingIntervalMs);
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection->id));
    connections_.emplace(connection->id, std::move(connection));
}

void RelayServer::OnPacket(ENetPeer* peer, const std::uint8_t* bytes, std::size_t size) {
    const auto found =
        connections_.find(static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data)));
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    const Clock::time_point now = Clock::now();
    if (connection.closing || !connection.limiter.Allow(now)) return;
    ClientMessage message;
    std::string error;
    if (!RoomCodec::DecodeClient({bytes, size}, message, error)) {
        if (!Strike(connection)) Refuse(connection, "malformed packet: " + error);
        return;
    }
    if (const auto* create = std::get_if<CreateRoom>(&message)) return Handle(connection, *create);
    if (const auto* join = std::get_if<JoinRoom>(&message)) return Handle(connection, *join);
    const auto room = rooms_.find(connection.room);
    if (room == rooms_.end()) return;  // not in a race: nothing to relay
    RelayRoom::Verdict verdict = RelayRoom::Verdict::kIgnored;
    if (const auto* inputs = std::get_if<SlotInputs>(&message))
        verdict = room->second->OnInputs(connection.id, *inputs, now);
    else if (const auto* hash = std::get_if<StateHash>(&message))
        verdict = room->second->OnHash(connection.id, *hash);
    if (verdict == RelayRoom::Verdict::kRefused) Strike(connection);
}

void RelayServer::Handle(Connection& connection, const CreateRoom& create) {
    if (!connection.room.empty()) return Refuse(connection, "already in room " + connection.room);
    if (rooms_.size() >= settings_.maxRooms) {
        refusals_.Note("room: the server is full (limit " + std::to_string(settings_.maxRooms) +
                           ", --max-rooms)",
                       Clock::now());
        return Refuse(connection, "the server has no room for another race; try again later");
    }
    if (addresses_[connection.address].rooms >= settings_.maxRoomsPerAddress) {
        refusals_.Note("room: too many from one address (limit " +
                           std::to_string(settings_.maxRoomsPerAddress) +
                           ", --max-rooms-per-address)",
                       Clock::now());
        return Refuse(connection, "this address already has " +
                                      std::to_string(settings_.maxRoomsPerAddress) +
                                      " rooms open on the server; finish one first");
    }
    // About 10^9 codes: a clash is rare, a run of them impossible.
    std::string code;
    do {
        code = RoomCode::FromBits(OsRandom::Next());
    } while (rooms_.count(code));
    RelayRoom* room = OpenRoom(code, create.players, create.sceneIndex, connection.address);
    EnterRoom(connection, *room, create.name);
}

void RelayServer::Handle(Connection& connection, const JoinRoom& join) {
    if (!connection.room.empty()) return Refuse(connection, "already in room " + connection.room);
    const auto found = rooms_.find(join.roomCode);
    if (found == rooms_.end())
        return Refuse(connection, "no room " + join.roomCode +
                                      " is open on this server: check the code, or create a room");
    EnterRoom(connection, *found->second, join.name);
}

RelayRoom* RelayServer::OpenRoom(const std::string& code, std::uint8_t players,
                                 std::int32_t sceneIndex, std::uint32_t owner) {
    auto room = std::make_unique<RelayRoom>(
        code, players, sceneIndex, settings_,
        [this](ConnectionId to, const ServerMessage& message) { Send(to, message); },
        Clock::now());
    RelayRoom* opened = room.get();
    rooms_.emplace(code, std::move(room));
    roomOwners_[code] = owner;
    ++addresses_[owner].rooms;
    log_("room " + code + " opened for " + std::to_string(players) + " players on " +
         SceneText(sceneIndex) + " (" + std::to_string(rooms_.size()) + " rooms open)");
    return opened;
}

void RelayServer::EnterRoom(Connection& connection, RelayRoom& room, std::string name) {
    if (std::optional<std::string> refused = room.Join(connection.id, std::move(name)))
        return Refuse(connection, std::move(*refused));
    connection.room = room.code();
    if (room.full()) {
        room.Start(OsRandom::Next(), Clock::now());
        log_("room " + room.code() + " started its race");
    }
}

void RelayServer::CloseIfEmpty(const std::string& code) {
    const auto found = rooms_.find(code);
    if (found == rooms_.end() || !found->second->empty()) return;
    rooms_.erase(found);
    if (const auto owner = roomOwners_.find(code); owner != roomOwners_.end()) {
        ForgetShare(owner->second, 0, 1);
        roomOwners_.erase(owner);
    }
    log_("room " + code + " closed (" + std::to_string(rooms_.size()) + " rooms open)");
}

void RelayServer::OnDisconnect(ENetPeer* peer) {
    const auto found =
        connections_.find(static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data)));
    peer->data = nullptr;
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    if (const auto room = rooms_.find(connection.room); room != rooms_.end()) {
        room->second->Leave(connection.id);
        CloseIfEmpty(connection.room);
    }
    ForgetShare(connection.address, 1, 0);
    connections_.erase(found);
}

void RelayServer::ForgetShare(std::uint32_t address, std::size_t connections, std::size_t rooms) {
    const auto found = addresses_.find(address);
    if (found == addresses_.end()) return;
    found->second.connections -= std::min(found->second.connections, connections);
    found->second.rooms -= std::min(found->second.rooms, rooms);
    if (found->second.connections == 0 && found->second.rooms == 0) addresses_.erase(found);
}

void RelayServer::Send(ConnectionId to, const ServerMessage& message) {
    const auto found = connections_.find(to);
    if (found == connections_.end() || found->second->closing) return;
    const std::vector<std::uint8_t> bytes = RoomCodec::EncodeServer(message);
    const std::uint8_t channel = RoomCodec::ChannelOf(message);
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           channel == RoomCodec::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(found->second->peer, channel, packet) < 0) enet_packet_destroy(packet);
}

void RelayServer::Refuse(Connection& connection, std::string reason) {
    if (reason.size() > RoomCodec::kMaxReasonBytes) reason.resize(RoomCodec::kMaxReasonBytes);
    Send(connection.id, Refused{std::move(reason)});
}

bool RelayServer::Strike(Connection& connection) {
    if (++connection.strikes <= settings_.maxBadPackets) return false;
    Drop(connection, static_cast<std::uint32_t>(RoomCodec::Disconnect::kBadPackets));
    return true;
}

void RelayServer::Drop(Connection& connection, std::uint32_t reason) {
    if (connection.closing) return;
    if (const auto room = rooms_.find(connection.room); room != rooms_.end()) {
        room->second->Leave(connection.id);
        CloseIfEmpty(connection.room);
    }
    connection.room.clear();
    connection.closing = true;
    // Later, not now: the refusals queued before it still reach the client.
    enet_peer_disconnect_later(connection.peer, reason);
}

void RelayServer::Tick(Clock::time_point now) {
    if (now - lastTick_ < kTickEvery) return;
    lastTick_ = now;
    std::vector<std::string> codes;
    for (auto& [code, room] : rooms_) {
        const RelayRoom::RoundTripOf roundTrip = [this](ConnectionId id) {
            const auto found = connections_.find(id);
            if (found == connections_.end()) return RelayRoom::RoundTrip{};
            const ENetPeer* peer = found->second->peer;
            return RelayRoom::RoundTrip{static_cast<double>(peer->roundTripTime),
                                        static_cast<double>(peer->roundTripTimeVariance)};
        };
        const std::vector<ConnectionId> expired = room->ExpireLobby(now);
        if (!expired.empty())
            log_("room " + code + " was not full in time (--lobby-minutes): " +
                 std::to_string(expired.size()) + " waiting sent away");
        for (ConnectionId id : expired) {
            const auto found = connections_.find(id);
            if (found == connections_.end()) continue;
            found->second->room.clear();
            Drop(*found->second, static_cast<std::uint32_t>(RoomCodec::Disconnect::kLobbyExpired));
        }
        for (ConnectionId gone : room->Tick(now, roundTrip)) {
            const auto found = connections_.find(gone);
            if (found == connections_.end()) continue;
            // Already out of the room, which may close below, not while walking the rooms.
            found->second->room.clear();
            Drop(*found->second, static_cast<std::uint32_t>(RoomCodec::Disconnect::kGone));
        }
        if (room->empty()) codes.push_back(code);
    }
    for (const std::string& code : codes) CloseIfEmpty(code);
    const auto idle = std::chrono::milliseconds(settings_.idleWithoutRoomMs);
    for (auto& [id, connection] : connections_) {
        if (connection->room.empty() && !connection->closing &&
            now - connection->connectedAt >= idle)
            Drop(*connection, static_cast<std::uint32_t>(RoomCodec::Disconnect::kIdle));
    }
    refusals_.Flush(now);
}

}  // namespace lapout
