#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/RelayRoom.h"

struct lws;
struct lws_context;
struct lws_vhost;

namespace lapout {

// The relay server's WebSocket side (libwebsockets), for clients that cannot
// speak UDP: browsers. One binary message is one packet of the protocol.
// Nothing here blocks on a client: what a socket cannot take yet waits in a
// bounded queue, and SlotInputs for a slot replace the ones not yet sent
// (each repeats the slot's last 64 frames), so a slow phone only falls
// behind itself, never holds the others; one that lets its queue of other
// messages overflow is closed. Single-threaded, like the server around it.
class WebSocketListener {
  public:
    using SocketId = std::uint32_t;
    struct Settings {
        // TCP port; 0 lets the system pick one (see port()).
        std::uint16_t port = 0;
        bool loopbackOnly = false;
        std::size_t maxConnections = 2048;
        // A socket silent this long is pinged; one that stays silent for
        // `hangupAfterSeconds` is closed (the browser answers pings itself).
        std::uint16_t pingAfterSeconds = 1;
        std::uint16_t hangupAfterSeconds = 3;
    };
    struct Handler {
        std::function<void(SocketId, std::uint32_t address)> opened;  // IPv4, network order
        std::function<void(SocketId, std::span<const std::uint8_t>)> received;
        std::function<void(SocketId)> closed;
    };

    // Every socket's messages beyond this many bytes waiting to be sent
    // (SlotInputs aside) close it: it stopped reading.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;
    // A message longer than this is dropped unread, like ENet's oversized packets.
    static constexpr std::size_t kMaxMessageBytes = 1024;
    // The close code is this plus the RoomCodec::Disconnect reason.
    static constexpr std::uint16_t kCloseCodeBase = 4000;
    // The WebSocket subprotocol a client asks for: the protocol's version
    // is in it, so another version is turned away during the handshake.
    static std::string Subprotocol();

    // Throws std::runtime_error when the port cannot be listened on.
    WebSocketListener(const Settings& settings, Handler handler);
    ~WebSocketListener();
    WebSocketListener(const WebSocketListener&) = delete;
    WebSocketListener& operator=(const WebSocketListener&) = delete;

    std::uint16_t port() const { return port_; }
    // Also wake Service() when this descriptor is readable (the server's
    // UDP socket), so one wait serves both transports. Set once.
    void WatchReadable(int fd);
    // Waits until a socket or the watched descriptor has something, or
    // `waitMs` passed, and handles the WebSocket traffic (calling the handler).
    void Service(std::uint32_t waitMs);

    // `supersedes`: a key (the slot of a SlotInputs); a queued message with
    // the same key that has not gone out yet is replaced.
    void Send(SocketId socket, std::vector<std::uint8_t> bytes, std::optional<std::uint8_t> supersedes);
    // Closes with kCloseCodeBase + `reason` once the queue has gone out.
    void Close(SocketId socket, std::uint32_t reason);
    RelayRoom::RoundTrip RoundTrip(SocketId socket) const;

    std::size_t sockets() const { return sockets_.size(); }

  private:
    struct Socket {
        lws* wsi = nullptr;
        std::deque<std::vector<std::uint8_t>> queue;
        std::size_t queuedBytes = 0;
        std::map<std::uint8_t, std::vector<std::uint8_t>> latest;  // superseding messages
        std::vector<std::uint8_t> incoming;
        bool oversized = false;
        std::optional<std::uint16_t> closeCode;
    };

    static int Callback(lws* wsi, int reason, void* user, void* in, std::size_t len);
    int OnEvent(lws* wsi, int reason, SocketId* id, void* in, std::size_t len);
    int OnWritable(lws* wsi, Socket& socket);

    Handler handler_;
    lws_context* context_ = nullptr;
    lws_vhost* vhost_ = nullptr;
    std::uint16_t port_ = 0;
    SocketId nextId_ = 1;
    std::map<SocketId, Socket> sockets_;
    std::string subprotocol_;
    // The libwebsockets tables, which must outlive the context.
    struct Tables;
    std::unique_ptr<Tables> tables_;
    bool destroying_ = false;
};

}  // namespace lapout
