#pragma once

#include "platform/lockstep/RelayPeer.h"

struct _ENetPeer;

namespace lapout {

// A relay connection over ENet: SlotInputs unreliable and sequenced on the
// input channel (ENet itself drops one older than one delivered), the rest
// reliable on channel 0.
class EnetRelayPeer : public RelayPeer {
  public:
    explicit EnetRelayPeer(_ENetPeer* peer) : peer_(peer) {}

    void Send(const ServerMessage& message, const std::vector<std::uint8_t>& bytes) override;
    void Close(std::uint32_t reason) override;
    void CloseNow(std::uint32_t reason) override;
    RelayRoom::RoundTrip RoundTrip() const override;
    void KeepAlive() override;
    std::uint32_t UnansweredMs() const override;
    void Abandon() override;

  private:
    _ENetPeer* peer_;
};

}  // namespace lapout
