/*
 * Supplies a room link that never connects, for a build without UDP: whatever the address,
 * Failure() gives the reason from the start, sends are dropped and Receive() stays empty.
 */
#include "platform/lockstep/HostRoomLink.h"

namespace lapout {

namespace {

class UnavailableRoomLink : public RoomLink {
  public:
    void Poll() override {}
    void Send(const ClientMessage&) override {}
    std::optional<ServerMessage> Receive() override { return std::nullopt; }
    std::optional<std::string> Failure() const override {
        return "online races need the desktop build: this one has no UDP";
    }
    double RoundTripMs() const override { return 0.0; }
};

}  // namespace

std::unique_ptr<RoomLink> ConnectHostRoomLink(const std::string&, std::uint16_t) {
    return std::make_unique<UnavailableRoomLink>();
}

}  // namespace lapout
