/*
 * Makes the WebSocket kind of room link, handing it the host and port unchanged.
 */
#include "platform/lockstep/HostRoomLink.h"
#include "platform/lockstep/WebSocketRoomLink.h"

namespace lapout {

std::unique_ptr<RoomLink> ConnectHostRoomLink(const std::string& host, std::uint16_t port) {
    return std::make_unique<WebSocketRoomLink>(host, port);
}

}  // namespace lapout
