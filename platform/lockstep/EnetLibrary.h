#pragma once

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
};

}  // namespace lapout
