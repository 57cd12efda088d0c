#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace lapout {

// What the proxy does to each datagram, in each direction on its own.
struct UdpFaultSettings {
    // Added one-way delay, milliseconds: a round trip through the proxy
    // takes twice this.
    double delayMs = 0;
    // Each datagram's delay varies uniformly by up to this much either way,
    // milliseconds (never below 0), which also reorders close datagrams.
    double jitterMs = 0;
    // Share of datagrams dropped, 0 to 1.
    double lossRate = 0;
    // Share of datagrams held back `reorderMs` longer, 0 to 1, so that
    // later ones overtake them.
    double reorderRate = 0;
    double reorderMs = 30;
    // Loss in bursts (Gilbert-Elliott, each direction on its own): a
    // datagram enters the bad state with burstEnter, leaves it with
    // burstLeave, and every datagram in it is lost. 0.025 and 0.1 lose 20 %
    // in bursts of 10 on average.
    double burstEnter = 0;
    double burstLeave = 1;
    // Nothing passes in either direction from blackoutAfterMs after the
    // first datagram for blackoutForMs (0: never).
    double blackoutAfterMs = 0;
    double blackoutForMs = 0;
    // The same seed drops and delays the same datagrams (in arrival order).
    std::uint64_t seed = 1;
};

// A UDP proxy on loopback for network tests: clients send to port(), the
// proxy forwards to `targetPort` on 127.0.0.1 with delay, jitter,
// reordering and loss, and the answers come back the same way. Each client
// address gets its own upstream socket, so the server sees distinct peers.
// Runs on a thread of its own from construction to destruction.
class UdpFaultProxy {
  public:
    struct Counts {
        std::uint64_t forwarded = 0;
        std::uint64_t dropped = 0;
    };

    // `listenPort` 0 takes any free port. Throws std::runtime_error when
    // the socket cannot be opened.
    UdpFaultProxy(std::uint16_t targetPort, const UdpFaultSettings& settings,
                  std::uint16_t listenPort = 0);
    ~UdpFaultProxy();
    UdpFaultProxy(const UdpFaultProxy&) = delete;
    UdpFaultProxy& operator=(const UdpFaultProxy&) = delete;

    std::uint16_t port() const { return port_; }
    Counts counts() const { return {forwarded_.load(), dropped_.load()}; }

  private:
    void Run(std::uint16_t targetPort, UdpFaultSettings settings);

    int listen_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> forwarded_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::thread thread_;
};

}  // namespace lapout
