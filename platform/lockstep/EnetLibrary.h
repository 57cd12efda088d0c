#pragma once

#include <cstdint>

namespace lapout {

// Holds ENet initialised while any user of it lives (a server, a link):
// ENet wants one enet_initialize before use and one enet_deinitialize after.
class EnetLibrary {
  public:
    // Throws std::runtime_error when ENet cannot start.
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;

    // ENet's own timeout for a connection that is up, milliseconds, as both
    // sides set it. ENet closes a connection once one reliable packet has
    // gone unanswered that long, and its resends back off, doubling each
    // time: under loss in bursts a run of lost resends of one ping stretches
    // past any limit while inputs flow both ways. So it is set far out of
    // reach (under ENet's 24 h clock wrap), and both sides watch for answers
    // themselves instead.
    static constexpr std::uint32_t kTimeoutOutOfReachMs = 60 * 60 * 1000;
};

}  // namespace lapout
