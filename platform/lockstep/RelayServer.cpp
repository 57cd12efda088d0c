/*
 * Runs the relay loop of a lockstep race server. Poll waits for traffic, hands each event to a
 * handler, lets Tick apply the rules that depend on time, then flushes what was queued. ENet and
 * WebSocket events meet in Admit, OnPacket and OnDisconnect, which know a sender by its connection
 * id alone. OnPacket decodes a message and passes it to a Handle overload or to the sender's room,
 * and rooms answer through Send. Closing takes two steps: Drop marks a connection and asks its
 * transport to close, and OnDisconnect later erases it and gives back its address share.
 */
#include "platform/lockstep/RelayServer.h"

#include <enet/enet.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/lockstep/EnetRelayPeer.h"
#include "platform/lockstep/OsRandom.h"
#include "platform/lockstep/RateLimiter.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/lockstep/RoomCodec.h"
#include "platform/lockstep/WebSocketListener.h"
#include "platform/lockstep/WebSocketRelayPeer.h"

namespace lapout {

namespace {

// Room rules run on a clock that needs no finer grain than this.
constexpr auto kTickEvery = std::chrono::milliseconds(10);
// Bigger than any message (the codec refuses more than kMaxPacketBytes), so
// ENet drops forged giant fragments before buffering them.
constexpr std::size_t kMaxEnetPacketBytes = 1024;
// What ENet may hold per connection while reassembling or waiting.
constexpr std::size_t kMaxWaitingBytes = 16 * 1024;

// Wording for the log: -1 gives "the default scene", 3 gives "scene 3".
std::string SceneText(std::int32_t sceneIndex) {
    return sceneIndex < 0 ? "the default scene" : "scene " + std::to_string(sceneIndex);
}

}  // namespace

// Lives in connections_ from Admit to OnDisconnect. A dropped connection stays in the map with
// `closing` set, and counts toward its address's share until it is erased.
struct RelayServer::Connection {
    ConnectionId id = 0;
    std::unique_ptr<RelayPeer> peer;  // ENet or WebSocket: the rooms never ask which
    std::uint32_t address = 0;  // the peer's IPv4 address, in network order as ENet holds it
    std::string room;  // empty until it joins one
    RateLimiter limiter;
    // Refused packets over the whole life of the connection; the count is not lowered by good
    // behaviour or by changing rooms.
    std::uint32_t strikes = 0;
    Clock::time_point connectedAt;
    // Set even for packets the rate limiter drops, because it measures silence, not useful
    // traffic.
    Clock::time_point heardAt;  // its latest packet
    bool closing = false;       // told to go: nothing more from it counts
};

// The members are built in the order the class declares them, so refusals_ can use settings_ and
// log_. It takes the member log_ because the parameter `log` has been moved from by then.
RelayServer::RelayServer(const RelaySettings& settings, LogSink log)
    : settings_(settings),
      log_(std::move(log)),
      refusals_(std::chrono::milliseconds(settings_.refusalLogIntervalMs), log_),
      summary_(std::chrono::milliseconds(settings_.summaryIntervalMs), Clock::now()) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (settings_.loopbackOnly) enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = settings_.port;
    // The two zeros leave bandwidth unlimited in both directions. ENet returns null both when the
    // bind fails and when more peers are asked for than its protocol can number, so the error
    // names both causes.
    host_ = enet_host_create(&address, settings_.maxConnections, RoomCodec::kChannels, 0, 0);
    if (!host_)
        throw std::runtime_error("cannot listen on UDP port " + std::to_string(settings_.port) +
                                 " (in use, or too many connections asked for)");
    // Set after creation because enet_host_create fills these fields with ENet's own, larger
    // defaults.
    host_->maximumPacketSize = kMaxEnetPacketBytes;
    host_->maximumWaitingData = kMaxWaitingBytes;
    if (settings_.webSocketPort) OpenWebSockets(*settings_.webSocketPort);
}

// Needs host_ to exist already, since its socket is watched at the end. The hang-up time is
// rounded up to whole seconds, at least 2: 15000 ms gives 15, 15001 ms gives 16, and 500 ms rounds
// to 1 and is raised to 2.
void RelayServer::OpenWebSockets(std::uint16_t port) {
    WebSocketListener::Settings listen;
    listen.port = port;
    listen.loopbackOnly = settings_.loopbackOnly;
    listen.maxConnections = settings_.maxConnections;
    // As an ENet connection: a socket silent that long closes (a player
    // silent for less in a race is only absent, and may come back).
    listen.hangupAfterSeconds = static_cast<std::uint16_t>(
        std::max<std::uint32_t>(2, (settings_.connectionTimeoutMs + 999) / 1000));
    WebSocketListener::Handler handler;
    // A socket that Admit turns away (id 0) gets no entry in webSocketConnections_, so the other
    // two handlers ignore whatever it still reports. webSockets_ is read when the handler runs,
    // not when it is made, so the listener must not call it from its own constructor.
    handler.opened = [this](WebSocketListener::SocketId socket, std::uint32_t address) {
        if (ConnectionId id = Admit(std::make_unique<WebSocketRelayPeer>(*webSockets_, socket),
                                    address))
            webSocketConnections_[socket] = id;
    };
    handler.received = [this](WebSocketListener::SocketId socket,
                              std::span<const std::uint8_t> bytes) {
        if (const auto found = webSocketConnections_.find(socket);
            found != webSocketConnections_.end())
            OnPacket(found->second, bytes.data(), bytes.size());
    };
    // The id is copied out before the erase, which invalidates `found`. The entry goes first, so a
    // later event under the same socket number cannot reach the old connection.
    handler.closed = [this](WebSocketListener::SocketId socket) {
        const auto found = webSocketConnections_.find(socket);
        if (found == webSocketConnections_.end()) return;
        const ConnectionId id = found->second;
        webSocketConnections_.erase(found);
        OnDisconnect(id);
    };
    webSockets_ = std::make_unique<WebSocketListener>(listen, std::move(handler));
    // One wait serves both: the UDP socket wakes the WebSocket side's poll.
    webSockets_->WatchReadable(host_->socket);
}

std::optional<std::uint16_t> RelayServer::webSocketPort() const {
    if (!webSockets_) return std::nullopt;
    return webSockets_->port();
}

// Peers are told first, and the flush pushes out what ENet has queued while the host still exists.
// The peer objects in connections_ are destroyed after this body, when host and listener are gone,
// so their destructors must not use either.
RelayServer::~RelayServer() {
    for (auto& [id, connection] : connections_)
        connection->peer->CloseNow(static_cast<std::uint32_t>(RoomCodec::Disconnect::kShutdown));
    enet_host_flush(host_);
    // The WebSocket side first: it holds a copy of the UDP socket.
    webSockets_.reset();
    enet_host_destroy(host_);
}

// ENet reads the bound address back from the socket, so this is the real port even when the
// settings asked for 0.
std::uint16_t RelayServer::port() const {
    return host_->address.port;
}

// With WebSockets on, the whole wait is spent in the listener and ENet is then asked without
// waiting; otherwise ENet does the waiting. A result of 0 (nothing) or below 0 (an error) skips
// the dispatching, but Tick and the flush still run.
void RelayServer::Poll(std::uint32_t waitMs) {
    ENetEvent event;
    int got = 0;
    if (webSockets_) {
        webSockets_->Service(waitMs);
        got = enet_host_service(host_, &event, 0);
    } else {
        got = enet_host_service(host_, &event, waitMs);
    }
    // The first event must be dispatched before the second service call, which writes over
    // `event`.
    if (got > 0 && settings_.gatherUs > 0) {
        // Every ENet pass walks all connections: let the packets of the next
        // moment arrive too, so one pass serves them all.
        Dispatch(event);
        std::this_thread::sleep_for(std::chrono::microseconds(settings_.gatherUs));
        got = enet_host_service(host_, &event, 0);
    }
    // enet_host_check_events hands out events already received and does not read the socket, so
    // this loop ends even under steady traffic.
    for (; got > 0; got = enet_host_check_events(host_, &event)) Dispatch(event);
    // Runs after the packets are handled, so a connection whose packet was just waiting has a
    // fresh heardAt before silence is judged.
    Tick(Clock::now());
    // Sends what the handlers and Tick queued now, rather than at the next service call, which may
    // come a full wait later.
    enet_host_flush(host_);
}

// An ENet peer carries its connection id in the `data` pointer, stored as a number and not as an
// address. Null reads as id 0, which no connection has because nextId_ starts at 1.
void RelayServer::Dispatch(ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnPacket(static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data)),
                     event.packet->data, event.packet->dataLength);
            // The receiver of an ENet packet must destroy it, so OnPacket may not keep the pointer
            // to its bytes.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            const auto id =
                static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
            // ENet reuses peer slots, so the old id must not stay behind for the next client in
            // this one.
            event.peer->data = nullptr;
            OnDisconnect(id);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

// `data` is cleared before the version check, because a client turned away there still produces a
// disconnect event, and Dispatch reads the id from it.
void RelayServer::OnConnect(ENetPeer* peer, std::uint32_t data) {
    peer->data = nullptr;
    if (data != RoomCodec::kConnectData) {
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(RoomCodec::Disconnect::kVersion));
        return;
    }
    // Out of ENet's reach: Tick closes connections that answer nothing at
    // all (see connectionTimeoutMs).
    enet_peer_timeout(peer, 0, EnetLibrary::kTimeoutOutOfReachMs,
                      EnetLibrary::kTimeoutOutOfReachMs);
    enet_peer_ping_interval(peer, settings_.pingIntervalMs);
    // Never thin out the relayed inputs when round trips grow (ENet's
    // packet throttle): each one dropped here is a frame a machine waits.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    // When Admit refuses, the id is 0 and `data` stays null, so anything more from this peer finds
    // no connection.
    const ConnectionId id = Admit(std::make_unique<EnetRelayPeer>(peer), peer->address.host);
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}

// Checks the address's share, then records the connection under a fresh id. With a limit of 16,
// the sixteenth connection raises the count to 16 and the next one is refused. Dropped connections
// count until OnDisconnect, so a place is freed by the actual close and not by the decision to
// close.
RelayServer::ConnectionId RelayServer::Admit(std::unique_ptr<RelayPeer> peer,
                                             std::uint32_t address) {
    const Clock::time_point now = Clock::now();
    AddressShare& share = addresses_[address];
    if (share.connections >= settings_.maxConnectionsPerAddress) {
        peer->Close(static_cast<std::uint32_t>(RoomCodec::Disconnect::kCrowded));
        summary_.Refused("too many connections from one address");
        refusals_.Note("connection: too many from one address (limit " +
                           std::to_string(settings_.maxConnectionsPerAddress) +
                           ", --max-connections-per-address)",
                       now);
        return 0;
    }
    ++share.connections;
    // The values are matched to the fields by position, so a field added to Connection must be
    // added here in the same place.
    auto connection = std::make_unique<Connection>(
        Connection{nextId_++,
                   std::move(peer),
                   address,
                   {},
                   RateLimiter(settings_.packetsPerSecond, settings_.packetBurst, now),
                   0,
                   now,
                   now,
                   false});
    const ConnectionId id = connection->id;
    connections_.emplace(id, std::move(connection));
    return id;
}

// Filters in order of cost: unknown id, closing, over the rate, undecodable. A packet over the
// rate is dropped before decoding and costs no strike.
void RelayServer::OnPacket(ConnectionId id, const std::uint8_t* bytes, std::size_t size) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    const Clock::time_point now = Clock::now();
    connection.heardAt = now;
    if (connection.closing || !connection.limiter.Allow(now)) return;
    ClientMessage message;
    std::string error;
    // Strike comes first: when it closes the connection, no refusal is sent after it.
    if (!RoomCodec::DecodeClient({bytes, size}, message, error)) {
        if (!Strike(connection)) Refuse(connection, "malformed packet", "malformed packet: " + error);
        return;
    }
    // Creating and joining are handled before the room lookup, since they are the messages that
    // make sense without a room.
    if (const auto* create = std::get_if<CreateRoom>(&message)) return Handle(connection, *create);
    if (const auto* join = std::get_if<JoinRoom>(&message)) return Handle(connection, *join);
    const auto room = rooms_.find(connection.room);
    if (room == rooms_.end()) return;  // not in a race: nothing to relay
    if (std::holds_alternative<StartRace>(message)) return Handle(connection, *room->second);
    // Starts as ignored so that a message of another kind costs nothing. Just kRefused from the
    // room counts as a strike.
    RelayRoom::Verdict verdict = RelayRoom::Verdict::kIgnored;
    if (const auto* inputs = std::get_if<SlotInputs>(&message))
        verdict = room->second->OnInputs(connection.id, *inputs, now);
    else if (const auto* hash = std::get_if<StateHash>(&message))
        verdict = room->second->OnHash(connection.id, *hash, now);
    if (verdict == RelayRoom::Verdict::kRefused) Strike(connection);
}

// Checks the sender, then the server's limit, then the address's limit, and opens a room only when
// all three pass. Hitting either limit is also noted in refusals_ for the operator; being in a
// room already is just told to the player.
void RelayServer::Handle(Connection& connection, const CreateRoom& create) {
    if (!connection.room.empty())
        return Refuse(connection, "already in a room", "already in room " + connection.room);
    if (rooms_.size() >= settings_.maxRooms) {
        refusals_.Note("room: the server is full (limit " + std::to_string(settings_.maxRooms) +
                           ", --max-rooms)",
                       Clock::now());
        return Refuse(connection, "server full",
                      "the server has no room for another race; try again later");
    }
    // The lookup adds no entry: the connection's own share keeps its address in the map.
    if (addresses_[connection.address].rooms >= settings_.maxRoomsPerAddress) {
        refusals_.Note("room: too many from one address (limit " +
                           std::to_string(settings_.maxRoomsPerAddress) +
                           ", --max-rooms-per-address)",
                       Clock::now());
        return Refuse(connection, "too many rooms from one address",
                      "this address already has " +
                                      std::to_string(settings_.maxRoomsPerAddress) +
                                      " rooms open on the server; finish one first");
    }
    // About 10^9 codes: a clash is rare, a run of them impossible.
    std::string code;
    do {
        code = RoomCode::FromBits(OsRandom::Next());
    } while (rooms_.count(code));
    // The room is registered before its creator enters. If the join were refused, the room would
    // stay empty and Tick would close it.
    RelayRoom* room = OpenRoom(code, create.players, create.sceneIndex, connection.address);
    EnterRoom(connection, *room, create.name);
}

// A join that names the connection's current room is let through, and the room's Join decides
// whether it is taken back.
void RelayServer::Handle(Connection& connection, const JoinRoom& join) {
    // A machine told it is absent rejoins its race over the same connection.
    const bool again = connection.room == join.roomCode;
    if (!connection.room.empty() && !again)
        return Refuse(connection, "already in a room", "already in room " + connection.room);
    const auto found = rooms_.find(join.roomCode);
    if (found == rooms_.end())
        return Refuse(connection, "no such room",
                      "no room " + join.roomCode +
                          " is open on this server: check the code, or create a room");
    EnterRoom(connection, *found->second, join.name);
}

// The old race's figures are read before RequestStart, which moves the room on to the next race.
// If races() was 1, race 1 is logged as finished and then the new start; if it was 0, there was no
// earlier race to report.
void RelayServer::Handle(Connection& connection, RelayRoom& room) {
    const std::size_t before = room.races();
    const std::vector<std::string> racers = room.RacerNames();
    const std::uint64_t frames = room.raceFrames();
    const std::size_t absent = room.absentRacers();
    if (std::optional<std::string> refused =
            room.RequestStart(connection.id, OsRandom::Next(), Clock::now()))
        return Refuse(connection, "cannot start a race", std::move(*refused));
    if (before > 0) LogRaceEnd(room.code(), before, "finished", racers, frames, absent);
    LogRaceStart(room);
}

// Records the room in three places: rooms_, roomOwners_ and the owner's share in addresses_.
// CloseIfEmpty undoes all three, so a change here needs its counterpart there. The owner is the
// creator's address, which stays charged for the room even after the creator leaves. The returned
// pointer does not own the room and is valid until the room closes.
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
    log_("room " + code + " opened for up to " + std::to_string(players) + " players on " +
         SceneText(sceneIndex) + " (" + std::to_string(rooms_.size()) + " rooms open)");
    return opened;
}

// Shared by creating, joining and rejoining. The room decides first, and the connection's own
// `room` is set just when it accepts. A join may take over the place of another connection, which
// is then dropped.
void RelayServer::EnterRoom(Connection& connection, RelayRoom& room, std::string name) {
    RelayRoom::JoinResult joined = room.Join(connection.id, std::move(name), Clock::now());
    if (joined.refused) {
        Refuse(connection, room.racing() ? "room racing and full" : "room full",
               std::move(*joined.refused));
        // Refused its own room's race again (out of step): it has no place there.
        if (connection.room == room.code()) connection.room.clear();
        return;
    }
    connection.room = room.code();
    if (joined.replaced) {
        const auto old = connections_.find(*joined.replaced);
        // The old connection may already be gone, or may be this very one rejoining, which must
        // not be dropped.
        if (old != connections_.end() && old->second.get() != &connection) {
            // Cleared first so that Drop does not make the room handle a leave, or close it while
            // `room` is still used below.
            old->second->room.clear();
            Drop(*old->second, static_cast<std::uint32_t>(RoomCodec::Disconnect::kReplaced));
        }
    }
    if (room.full()) {
        room.Start(OsRandom::Next(), Clock::now());
        LogRaceStart(room);
    }
}

void RelayServer::LogRaceStart(const RelayRoom& room) {
    const std::vector<std::string> names = room.RacerNames();
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    log_("room " + room.code() + " started race " + std::to_string(room.races()) + " with " +
         std::to_string(names.size()) + " players (" + list + ")");
}

// Takes the figures as arguments instead of reading the room, because after a restart the room
// already describes the next race.
void RelayServer::LogRaceEnd(const std::string& code, std::size_t race, const std::string& how,
                             const std::vector<std::string>& racers, std::uint64_t frames,
                             std::size_t absent) {
    log_("room " + code + " " + how + " race " + std::to_string(race) + " after " +
         std::to_string(frames) + " frames with " + std::to_string(racers.size()) + " players, " +
         std::to_string(absent) + " absent at the end");
}

// Called wherever a room may have lost its last member; an unknown code or an occupied room is
// left alone. `code` is still read after the room is erased, so it must not refer to a string
// inside the room or to its map key.
void RelayServer::CloseIfEmpty(const std::string& code) {
    const auto found = rooms_.find(code);
    if (found == rooms_.end() || !found->second->empty()) return;
    const RelayRoom& room = *found->second;
    if (room.races() == 0)
        log_("room " + code + " abandoned in its lobby before any race");
    else
        LogRaceEnd(code, room.races(), "ended", room.RacerNames(), room.raceFrames(),
                   room.absentRacers());
    // `room` dangles from here on, so the race's end is logged before.
    rooms_.erase(found);
    if (const auto owner = roomOwners_.find(code); owner != roomOwners_.end()) {
        ForgetShare(owner->second, 0, 1);
        roomOwners_.erase(owner);
    }
    log_("room " + code + " closed (" + std::to_string(rooms_.size()) + " rooms open)");
}

// The final step for a connection of either transport. One that was dropped earlier has left its
// room already, so just its share and its entry remain to be removed. An unknown id is ignored, so
// a second report does no harm.
void RelayServer::OnDisconnect(ConnectionId id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    if (const auto room = rooms_.find(connection.room); room != rooms_.end()) {
        room->second->Leave(connection.id, Clock::now());
        CloseIfEmpty(connection.room);
    }
    // Before the erase, which destroys `connection`.
    ForgetShare(connection.address, 1, 0);
    connections_.erase(found);
}

// Each subtraction is capped at the present count, since these are unsigned and would wrap below
// zero. The entry goes when both counts reach 0: a creator who left while others race on leaves 0
// connections and 1 room, and the entry waits for that room to close.
void RelayServer::ForgetShare(std::uint32_t address, std::size_t connections, std::size_t rooms) {
    const auto found = addresses_.find(address);
    if (found == addresses_.end()) return;
    found->second.connections -= std::min(found->second.connections, connections);
    found->second.rooms -= std::min(found->second.rooms, rooms);
    if (found->second.connections == 0 && found->second.rooms == 0) addresses_.erase(found);
}

// Rooms may still address a connection that is gone or closing; the message is then dropped
// silently.
void RelayServer::Send(ConnectionId to, const ServerMessage& message) {
    const auto found = connections_.find(to);
    if (found == connections_.end() || found->second->closing) return;
    found->second->peer->Send(message, RoomCodec::EncodeServer(message));
}

void RelayServer::Refuse(Connection& connection, const std::string& kind, std::string reason) {
    summary_.Refused(kind);
    // Reasons carry text of varying length, such as decoder errors, so they are cut to the
    // protocol's limit in bytes.
    if (reason.size() > RoomCodec::kMaxReasonBytes) reason.resize(RoomCodec::kMaxReasonBytes);
    Send(connection.id, Refused{std::move(reason)});
}

// With maxBadPackets at 32, the first 32 strikes return false and the 33rd closes. The connection
// stays in connections_, so the caller's reference remains valid after a true.
bool RelayServer::Strike(Connection& connection) {
    if (++connection.strikes <= settings_.maxBadPackets) return false;
    Drop(connection, static_cast<std::uint32_t>(RoomCodec::Disconnect::kBadPackets));
    return true;
}

// Erases nothing from connections_ itself, so Tick can call it while walking that map. It can
// close a room, though, so a caller walking rooms_ must clear `connection.room` first. A second
// call does nothing, and the first reason stands.
void RelayServer::Drop(Connection& connection, std::uint32_t reason) {
    if (connection.closing) return;
    if (const auto room = rooms_.find(connection.room); room != rooms_.end()) {
        room->second->Leave(connection.id, Clock::now());
        CloseIfEmpty(connection.room);
    }
    // After CloseIfEmpty, which is still reading this string through its reference.
    connection.room.clear();
    connection.closing = true;
    connection.peer->Close(reason);
}

void RelayServer::AbandonSilent(Clock::time_point now) {
    const auto keepAlive = std::chrono::milliseconds(settings_.keepAliveMs);
    const bool ping = now - lastKeepAlive_ >= keepAlive;
    // One timer serves all connections. With 500 ms, a connection heard 300 ms before a round is
    // passed over and asked in the next round, 800 ms after its last packet.
    if (ping) lastKeepAlive_ = now;
    const auto limit = std::chrono::milliseconds(settings_.connectionTimeoutMs);
    std::vector<ConnectionId> silent;
    for (auto& [id, connection] : connections_) {
        // A racing machine's inputs already show it is there; a quiet one
        // (a lobby) is asked.
        if (ping && now - connection->heardAt >= keepAlive) connection->peer->KeepAlive();
        // Answered neither with a packet nor by acknowledging a ping.
        const auto unanswered = std::chrono::milliseconds(connection->peer->UnansweredMs());
        // Both must have run out. A lobby member may send no packet for minutes, yet stays as long
        // as it acknowledges pings. Closing connections are judged too, so one whose close is
        // never confirmed still goes.
        if (now - connection->heardAt >= limit && unanswered >= limit) silent.push_back(id);
    }
    // In a loop of its own, because OnDisconnect erases from the map walked above. Abandon comes
    // first, as OnDisconnect destroys the peer.
    for (ConnectionId id : silent) {
        connections_.at(id)->peer->Abandon();
        OnDisconnect(id);
    }
}

// Does nothing until 10 ms have passed since its last run: polled at 0, 4, 9 and 12 ms, it works
// at 0 and 12. Rooms go first, then connections without a room, then silent ones, so the summary
// at the end counts what is left.
void RelayServer::Tick(Clock::time_point now) {
    if (now - lastTick_ < kTickEvery) return;
    lastTick_ = now;
    // Empty rooms are gathered as copies of their codes and closed after the loop, since erasing
    // one inside would break the walk and destroy the key being read.
    std::vector<std::string> codes;
    for (auto& [code, room] : rooms_) {
        const RelayRoom::RoundTripOf roundTrip = [this](ConnectionId id) {
            // A racer without a connection gets a default RoundTrip instead of a measurement.
            const auto found = connections_.find(id);
            if (found == connections_.end()) return RelayRoom::RoundTrip{};
            return found->second->peer->RoundTrip();
        };
        const std::vector<ConnectionId> expired = room->ExpireLobby(now);
        if (!expired.empty())
            log_("room " + code + " was not full in time (--lobby-minutes): " +
                 std::to_string(expired.size()) + " waiting sent away");
        for (ConnectionId id : expired) {
            const auto found = connections_.find(id);
            if (found == connections_.end()) continue;
            // Keeps Drop from closing the room, which would erase it from rooms_ under the running
            // loop.
            found->second->room.clear();
            Drop(*found->second, static_cast<std::uint32_t>(RoomCodec::Disconnect::kLobbyExpired));
        }
        for (ConnectionId gone : room->Tick(now, roundTrip).absentTooLong) {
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
    // Time counts from connecting, not from leaving a room: one connected 40 s ago whose room was
    // cleared by a refused rejoin is already past a 30 s limit and goes at the next Tick.
    for (auto& [id, connection] : connections_) {
        if (connection->room.empty() && !connection->closing &&
            now - connection->connectedAt >= idle)
            Drop(*connection, static_cast<std::uint32_t>(RoomCodec::Disconnect::kIdle));
    }
    AbandonSilent(now);
    refusals_.Flush(now);
    ServerSummary::Now state;
    state.rooms = rooms_.size();
    state.connections = connections_.size();
    for (const auto& [code, room] : rooms_) {
        state.racing += room->racing() ? 1 : 0;
        state.players += room->people();
    }
    // An empty line means no summary is due yet.
    if (const std::string line = summary_.Due(now, state); !line.empty()) log_(line);
}

}  // namespace lapout
