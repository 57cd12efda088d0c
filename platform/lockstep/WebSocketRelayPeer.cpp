/*
 * Hands encoded messages to the listener, keyed by slot for SlotInputs and without a key for all
 * others.
 */
#include "platform/lockstep/WebSocketRelayPeer.h"

namespace lapout {

void WebSocketRelayPeer::Send(const ServerMessage& message, const std::vector<std::uint8_t>& bytes) {
    std::optional<std::uint8_t> supersedes;
    if (const auto* inputs = std::get_if<SlotInputs>(&message)) supersedes = inputs->slot;
    listener_.Send(socket_, bytes, supersedes);
}

}  // namespace lapout
