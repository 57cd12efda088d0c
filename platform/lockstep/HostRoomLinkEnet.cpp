/*
 * Makes the ENet kind of room link, which starts connecting as it is constructed.
 */
#include "platform/lockstep/EnetRoomLink.h"
#include "platform/lockstep/HostRoomLink.h"

namespace lapout {

std::unique_ptr<RoomLink> ConnectHostRoomLink(const std::string& host, std::uint16_t port) {
    return std::make_unique<EnetRoomLink>(host, port);
}

}  // namespace lapout
