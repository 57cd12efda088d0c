#include "support/WebSocketTestClient.h"

#include <libwebsockets.h>

#include <cstring>
#include <stdexcept>

#include "platform/lockstep/WebSocketListener.h"

namespace lapout {

struct WebSocketTestClient::Tables {
    lws_protocols protocols[2]{};
};

WebSocketTestClient::WebSocketTestClient(std::uint16_t port, std::string subprotocol)
    : subprotocol_(subprotocol.empty() ? WebSocketListener::Subprotocol() : std::move(subprotocol)),
      tables_(std::make_unique<Tables>()) {
    lws_protocols& protocol = tables_->protocols[0];
    protocol.name = subprotocol_.c_str();
    protocol.callback = [](lws* wsi, lws_callback_reasons reason, void* user, void* in,
                           std::size_t len) { return Callback(wsi, reason, user, in, len); };
    protocol.rx_buffer_size = 4096;
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = tables_->protocols;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    context_ = lws_create_context(&info);
    if (!context_) throw std::runtime_error("cannot make a WebSocket client context");
    lws_client_connect_info connect{};
    connect.context = context_;
    connect.address = "127.0.0.1";
    connect.port = port;
    connect.path = "/";
    connect.host = "127.0.0.1";
    connect.origin = "127.0.0.1";
    connect.protocol = subprotocol_.c_str();
    connect.pwsi = &wsi_;
    if (!lws_client_connect_via_info(&connect)) closed_ = true;
}

WebSocketTestClient::~WebSocketTestClient() {
    lws_context_destroy(context_);
}

void WebSocketTestClient::Poll() {
    // A negative timeout is lws's "do not wait".
    lws_service(context_, -1);
}

void WebSocketTestClient::SendBytes(std::vector<std::uint8_t> bytes) {
    outgoing_.push_back(std::move(bytes));
    if (connected_ && wsi_) lws_callback_on_writable(wsi_);
}

std::optional<ServerMessage> WebSocketTestClient::Receive() {
    if (received_.empty()) return std::nullopt;
    ServerMessage message = std::move(received_.front());
    received_.pop_front();
    return message;
}

int WebSocketTestClient::Callback(lws* wsi, int reason, void*, void* in, std::size_t len) {
    auto* self = static_cast<WebSocketTestClient*>(lws_context_user(lws_get_context(wsi)));
    if (!self) return 0;
    switch (reason) {
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            self->connected_ = true;
            if (!self->outgoing_.empty()) lws_callback_on_writable(wsi);
            return 0;
        case LWS_CALLBACK_CLIENT_RECEIVE: {
            const auto* bytes = static_cast<const std::uint8_t*>(in);
            self->incoming_.insert(self->incoming_.end(), bytes, bytes + len);
            if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) > 0) return 0;
            ServerMessage message;
            std::string error;
            if (RoomCodec::DecodeServer(self->incoming_, message, error))
                self->received_.push_back(std::move(message));
            self->incoming_.clear();
            return 0;
        }
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            if (self->outgoing_.empty()) return 0;
            std::vector<std::uint8_t> next = std::move(self->outgoing_.front());
            self->outgoing_.pop_front();
            std::vector<unsigned char> frame(LWS_PRE + next.size());
            std::memcpy(frame.data() + LWS_PRE, next.data(), next.size());
            if (lws_write(wsi, frame.data() + LWS_PRE, next.size(), LWS_WRITE_BINARY) <
                static_cast<int>(next.size()))
                return -1;
            if (!self->outgoing_.empty()) lws_callback_on_writable(wsi);
            return 0;
        }
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            if (len >= 2) {
                const auto* code = static_cast<const unsigned char*>(in);
                self->closeCode_ = static_cast<std::uint16_t>((code[0] << 8) | code[1]);
            }
            return 0;
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_CLOSED:
        case LWS_CALLBACK_CLOSED:
            self->closed_ = true;
            self->connected_ = false;
            self->wsi_ = nullptr;
            return 0;
        default:
            return 0;
    }
}

}  // namespace lapout
