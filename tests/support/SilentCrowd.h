#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/lockstep/EnetLibrary.h"

struct _ENetHost;

namespace lapout {

// Many connections to a relay server from one address, for tests of what a
// hostile stranger can hold: each connection, once up, opens a room and then
// says nothing more, while the crowd keeps every connection alive (ENet's
// acknowledgements and pings) on a thread of its own.
class SilentCrowd {
  public:
    // `from`: the local address to send from (any of 127.0.0.0/8 on loopback).
    SilentCrowd(const std::string& from, std::uint16_t serverPort, std::size_t connections);
    ~SilentCrowd();
    SilentCrowd(const SilentCrowd&) = delete;
    SilentCrowd& operator=(const SilentCrowd&) = delete;

    // Connections that came up so far (the server may close one at once),
    // and those closed again.
    std::size_t connected() const { return connected_; }
    std::size_t closed() const { return closed_; }

  private:
    void Run();

    EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    std::atomic<std::size_t> connected_{0};
    std::atomic<std::size_t> closed_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lapout
