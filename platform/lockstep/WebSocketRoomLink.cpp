#include "platform/lockstep/WebSocketRoomLink.h"

#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

namespace {

// What the server may leave unread before the link stops receiving: far
// more than a race's messages between two frames.
constexpr std::size_t kMaxReceived = 4096;
// Inputs are skipped while the socket holds more than this unsent: a slow
// uplink then carries the newest frames rather than a growing backlog.
constexpr unsigned long long kMaxBufferedInputBytes = 2048;
// WebSocket close codes below 4000 are the protocol's own; ours start there.
constexpr std::uint16_t kServerCloseBase = 4000;

// The subprotocol the relay's WebSocket side answers: the version is in it.
std::string Subprotocol() {
    return "lapout." + std::to_string(RoomCodec::kVersion);
}

EM_JS(int, lapout_page_is_https, (), {
    return (typeof location !== 'undefined' && location.protocol === 'https:') ? 1 : 0;
});

EM_BOOL OnOpenEvent(int, const EmscriptenWebSocketOpenEvent*, void* link) {
    static_cast<WebSocketRoomLink*>(link)->OnOpen();
    return EM_TRUE;
}
EM_BOOL OnMessageEvent(int, const EmscriptenWebSocketMessageEvent* event, void* link) {
    static_cast<WebSocketRoomLink*>(link)->OnMessage(event->data, event->numBytes, event->isText);
    return EM_TRUE;
}
EM_BOOL OnErrorEvent(int, const EmscriptenWebSocketErrorEvent*, void* link) {
    // A browser follows it with a close event; Node may not, for a
    // connection that never came up.
    static_cast<WebSocketRoomLink*>(link)->OnError();
    return EM_TRUE;
}
EM_BOOL OnCloseEvent(int, const EmscriptenWebSocketCloseEvent* event, void* link) {
    static_cast<WebSocketRoomLink*>(link)->OnClose(event->code);
    return EM_TRUE;
}

}  // namespace

WebSocketRoomLink::WebSocketRoomLink(const std::string& host, std::uint16_t port)
    : where_(host + ":" + std::to_string(port)) {
    if (!emscripten_websocket_is_supported()) {
        Fail("This browser has no WebSockets: online races cannot reach " + where_);
        return;
    }
    const bool literalV6 = host.find(':') != std::string::npos;
    const std::string url = std::string(lapout_page_is_https() ? "wss://" : "ws://") +
                            (literalV6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    const std::string protocol = Subprotocol();
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.protocols = protocol.c_str();
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) {
        Fail("Cannot connect to " + where_ + ": '" + host + "' is not a host name or address");
        return;
    }
    socket_ = socket;
    emscripten_websocket_set_onopen_callback(socket_, this, OnOpenEvent);
    emscripten_websocket_set_onmessage_callback(socket_, this, OnMessageEvent);
    emscripten_websocket_set_onerror_callback(socket_, this, OnErrorEvent);
    emscripten_websocket_set_onclose_callback(socket_, this, OnCloseEvent);
}

WebSocketRoomLink::~WebSocketRoomLink() {
    if (!socket_) return;
    // A clean close the server sees at once, so the others hear that this
    // machine left without waiting for a silent player.
    if (open_) emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
}

void WebSocketRoomLink::WaitForTraffic(std::chrono::microseconds most) {
    if (most.count() <= 0) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(most).count();
    emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 1));
}

void WebSocketRoomLink::Send(const ClientMessage& message) {
    if (!failure_ && open_ && std::holds_alternative<SlotInputs>(message)) {
        unsigned long long buffered = 0;
        emscripten_websocket_get_buffered_amount(socket_, &buffered);
        if (buffered > kMaxBufferedInputBytes) return;
    }
    SendReliably(message);
}

void WebSocketRoomLink::SendReliably(const ClientMessage& message) {
    if (failure_) return;
    if (!open_) {
        waiting_.push_back(message);
        return;
    }
    Transmit(RoomCodec::EncodeClient(message));
}

void WebSocketRoomLink::Transmit(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> copy = bytes;  // the call takes a non-const pointer
    if (emscripten_websocket_send_binary(socket_, copy.data(),
                                         static_cast<std::uint32_t>(copy.size())) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        Fail("Lost the connection to the server at " + where_);
}

std::optional<ServerMessage> WebSocketRoomLink::Receive() {
    if (received_.empty()) return std::nullopt;
    ServerMessage message = std::move(received_.front());
    received_.pop_front();
    return message;
}

void WebSocketRoomLink::OnOpen() {
    if (failure_) return;
    open_ = true;
    const std::vector<ClientMessage> waiting = std::move(waiting_);
    waiting_.clear();
    for (const ClientMessage& message : waiting) Send(message);
}

void WebSocketRoomLink::OnMessage(const std::uint8_t* bytes, std::size_t size, bool text) {
    if (failure_) return;
    ServerMessage message;
    std::string error;
    if (text) {
        Fail("The server at " + where_ + " sent text, which a relay never sends");
    } else if (!RoomCodec::DecodeServer({bytes, size}, message, error)) {
        Fail("The server at " + where_ + " sent a malformed packet: " + error);
    } else if (received_.size() >= kMaxReceived) {
        Fail("The server at " + where_ + " sent more than the game read");
    } else {
        received_.push_back(std::move(message));
    }
}

void WebSocketRoomLink::OnError() {
    if (!open_) OnClose(0);
}

void WebSocketRoomLink::OnClose(std::uint16_t code) {
    const bool wasOpen = open_;
    open_ = false;
    if (code > kServerCloseBase && code < kServerCloseBase + 100) {
        Fail("The server at " + where_ + " closed the connection: " +
             RoomCodec::Describe(static_cast<RoomCodec::Disconnect>(code - kServerCloseBase)));
    } else if (!wasOpen) {
        // The browser tells a page nothing more about a failed connection.
        Fail("Cannot reach a relay server at " + where_ +
             ": it is not running, lets no WebSockets in on that port, or runs another version "
             "of the game");
    } else {
        Fail("Lost the connection to the server at " + where_);
    }
}

void WebSocketRoomLink::Fail(std::string why) {
    if (failure_) return;
    failure_ = std::move(why);
    waiting_.clear();
}

}  // namespace lapout
