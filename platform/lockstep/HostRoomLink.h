#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/lockstep/RoomLink.h"

namespace lapout {

// This build's link to a relay server: ENet where the host has UDP, and
// where it has not (the web build) a WebSocket to the relay's TCP port.
std::unique_ptr<RoomLink> ConnectHostRoomLink(const std::string& host, std::uint16_t port);

}  // namespace lapout
