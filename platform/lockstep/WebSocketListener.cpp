#include "platform/lockstep/WebSocketListener.h"

#include <libwebsockets.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

struct WebSocketListener::Tables {
    lws_protocols protocols[2]{};
    lws_retry_bo_t retry{};
    // Ends lws_service's wait when the caller's wait is over.
    lws_sorted_usec_list_t wake{};
    int watchedFd = -1;  // a duplicate of the watched descriptor, which lws closes
};

namespace {

// lws's errors, as the server's own lines read: whoever watches the log
// sees which program said it.
void EmitLwsLine(int, const char* line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::fprintf(stderr, "lapout: websocket: %s\n", text.c_str());
}

}  // namespace

std::string WebSocketListener::Subprotocol() {
    return "lapout." + std::to_string(RoomCodec::kVersion);
}

WebSocketListener::WebSocketListener(const Settings& settings, Handler handler)
    : handler_(std::move(handler)), subprotocol_(Subprotocol()), tables_(std::make_unique<Tables>()) {
    // Errors only, on stderr: lws's notices would fill the server's log.
    lws_set_log_level(LLL_ERR, EmitLwsLine);
    lws_protocols& protocol = tables_->protocols[0];
    protocol.name = subprotocol_.c_str();
    protocol.callback = [](lws* wsi, lws_callback_reasons reason, void* user, void* in,
                           std::size_t len) { return Callback(wsi, reason, user, in, len); };
    protocol.per_session_data_size = sizeof(SocketId);
    // lws hands a longer message over in pieces of this size, so a hostile
    // giant frame is never buffered whole.
    protocol.rx_buffer_size = kMaxMessageBytes;
    tables_->retry.secs_since_valid_ping = settings.pingAfterSeconds;
    tables_->retry.secs_since_valid_hangup = settings.hangupAfterSeconds;

    lws_context_creation_info info{};
    info.port = settings.port;
    info.iface = settings.loopbackOnly ? "127.0.0.1" : nullptr;
    info.protocols = tables_->protocols;
    // IPv4 only: the server's per-address limits count IPv4 addresses, as
    // ENet gives them.
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    info.count_threads = 1;
    info.fd_limit_per_thread = static_cast<unsigned>(settings.maxConnections + 16);
    info.timeout_secs = 5;  // a handshake that does not finish in time is closed
    info.retry_and_idle_policy = &tables_->retry;
    context_ = lws_create_context(&info);
    if (context_) vhost_ = lws_get_vhost_by_name(context_, "default");
    const int listening = vhost_ ? lws_get_vhost_listen_port(vhost_) : 0;
    if (!context_ || listening <= 0) {
        if (context_) lws_context_destroy(context_);
        context_ = nullptr;
        throw std::runtime_error("cannot listen for WebSockets on TCP port " +
                                 std::to_string(settings.port) + " (in use?)");
    }
    port_ = static_cast<std::uint16_t>(listening);
}

WebSocketListener::~WebSocketListener() {
    destroying_ = true;
    if (context_) lws_context_destroy(context_);
}

void WebSocketListener::WatchReadable(int fd) {
    // lws closes what it adopts: give it a descriptor of its own.
    const int copy = dup(fd);
    if (copy < 0) throw std::runtime_error("cannot watch the UDP socket for the WebSocket listener");
    lws_sock_file_fd_type descriptor{};
    descriptor.filefd = copy;
    if (!lws_adopt_descriptor_vhost(vhost_, LWS_ADOPT_RAW_FILE_DESC, descriptor,
                                    subprotocol_.c_str(), nullptr)) {
        close(copy);
        throw std::runtime_error("cannot watch the UDP socket for the WebSocket listener");
    }
    tables_->watchedFd = copy;
}

void WebSocketListener::Service(std::uint32_t waitMs) {
    // A negative timeout is lws's "do not wait" (and a wake-up due in 0 µs
    // is no wake-up at all).
    if (waitMs == 0) {
        lws_service(context_, -1);
        return;
    }
    // One round of lws's poll: it returns once something was handled, or the
    // wake-up below (or an lws timer) came due.
    lws_sul_schedule(context_, 0, &tables_->wake, [](lws_sorted_usec_list_t*) {},
                     static_cast<lws_usec_t>(waitMs) * LWS_US_PER_MS);
    lws_service(context_, 0);
    lws_sul_cancel(&tables_->wake);
}

void WebSocketListener::Send(SocketId id, std::vector<std::uint8_t> bytes,
                             std::optional<std::uint8_t> supersedes) {
    const auto found = sockets_.find(id);
    if (found == sockets_.end() || found->second.closeCode) return;
    Socket& socket = found->second;
    if (supersedes) {
        socket.latest[*supersedes] = std::move(bytes);
    } else {
        socket.queuedBytes += bytes.size();
        socket.queue.push_back(std::move(bytes));
        if (socket.queuedBytes > kMaxQueuedBytes) {
            // It stopped reading: close it without a word, there is no way
            // to say one.
            socket.queue.clear();
            socket.latest.clear();
            socket.closeCode = static_cast<std::uint16_t>(
                kCloseCodeBase + static_cast<std::uint32_t>(RoomCodec::Disconnect::kGone));
            lws_set_timeout(socket.wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            return;
        }
    }
    lws_callback_on_writable(socket.wsi);
}

void WebSocketListener::Close(SocketId id, std::uint32_t reason) {
    const auto found = sockets_.find(id);
    if (found == sockets_.end() || found->second.closeCode) return;
    found->second.closeCode = static_cast<std::uint16_t>(kCloseCodeBase + reason);
    found->second.latest.clear();
    // A client that never reads is closed all the same.
    lws_set_timeout(found->second.wsi, PENDING_TIMEOUT_USER_OK, 3);
    lws_callback_on_writable(found->second.wsi);
}

RelayRoom::RoundTrip WebSocketListener::RoundTrip(SocketId id) const {
    const auto found = sockets_.find(id);
    if (found == sockets_.end()) return {};
    // The kernel measures the TCP round trip already; no ping of our own.
    tcp_info info{};
    socklen_t size = sizeof(info);
    if (getsockopt(lws_get_socket_fd(found->second.wsi), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return {};
    return RelayRoom::RoundTrip{info.tcpi_rtt / 1000.0, info.tcpi_rttvar / 1000.0};
}

int WebSocketListener::Callback(lws* wsi, int reason, void* user, void* in, std::size_t len) {
    lws_context* context = lws_get_context(wsi);
    auto* self = context ? static_cast<WebSocketListener*>(lws_context_user(context)) : nullptr;
    if (!self) return 0;
    return self->OnEvent(wsi, reason, static_cast<SocketId*>(user), in, len);
}

int WebSocketListener::OnEvent(lws* wsi, int reason, SocketId* id, void* in, std::size_t len) {
    switch (reason) {
        case LWS_CALLBACK_ESTABLISHED: {
            if (destroying_ || !id) return -1;
            *id = nextId_++;
            Socket& socket = sockets_[*id];
            socket.wsi = wsi;
            sockaddr_in address{};
            socklen_t size = sizeof(address);
            std::uint32_t host = 0;
            if (getpeername(lws_get_socket_fd(wsi), reinterpret_cast<sockaddr*>(&address), &size) ==
                    0 &&
                address.sin_family == AF_INET)
                host = address.sin_addr.s_addr;
            handler_.opened(*id, host);
            return 0;
        }
        case LWS_CALLBACK_RECEIVE: {
            if (destroying_ || !id) return 0;
            const auto found = sockets_.find(*id);
            if (found == sockets_.end() || found->second.closeCode) return 0;
            Socket& socket = found->second;
            const auto* bytes = static_cast<const std::uint8_t*>(in);
            if (socket.incoming.size() + len > kMaxMessageBytes)
                socket.oversized = true;
            else
                socket.incoming.insert(socket.incoming.end(), bytes, bytes + len);
            if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) > 0) return 0;
            std::vector<std::uint8_t> message = std::move(socket.incoming);
            const bool oversized = socket.oversized;
            socket.incoming.clear();
            socket.oversized = false;
            if (!oversized) handler_.received(*id, message);
            return 0;
        }
        case LWS_CALLBACK_SERVER_WRITEABLE: {
            if (!id) return -1;
            const auto found = sockets_.find(*id);
            if (found == sockets_.end()) return -1;
            return OnWritable(wsi, found->second);
        }
        case LWS_CALLBACK_CLOSED: {
            if (!id) return 0;
            const auto found = sockets_.find(*id);
            if (found == sockets_.end()) return 0;
            sockets_.erase(found);
            if (!destroying_) handler_.closed(*id);
            return 0;
        }
        case LWS_CALLBACK_RAW_RX_FILE:
            // The watched descriptor has a datagram: lws_service returns and
            // the server reads it.
            return 0;
        case LWS_CALLBACK_RAW_CLOSE_FILE:
            return 0;
        default:
            return lws_callback_http_dummy(wsi, static_cast<lws_callback_reasons>(reason),
                                           id, in, len);
    }
}

int WebSocketListener::OnWritable(lws* wsi, Socket& socket) {
    std::vector<std::uint8_t> next;
    // In order first: a race's start goes before the inputs that follow it.
    if (!socket.queue.empty()) {
        next = std::move(socket.queue.front());
        socket.queue.pop_front();
        socket.queuedBytes -= next.size();
    } else if (!socket.latest.empty()) {
        next = std::move(socket.latest.begin()->second);
        socket.latest.erase(socket.latest.begin());
    }
    if (!next.empty()) {
        // lws writes its frame header in front of the payload.
        std::vector<unsigned char> frame(LWS_PRE + next.size());
        std::memcpy(frame.data() + LWS_PRE, next.data(), next.size());
        const int written = lws_write(wsi, frame.data() + LWS_PRE, next.size(), LWS_WRITE_BINARY);
        if (written < static_cast<int>(next.size())) return -1;
    }
    if (!socket.queue.empty() || !socket.latest.empty()) {
        lws_callback_on_writable(wsi);
    } else if (socket.closeCode) {
        lws_close_reason(wsi, static_cast<lws_close_status>(*socket.closeCode), nullptr, 0);
        return -1;
    }
    return 0;
}

}  // namespace lapout
