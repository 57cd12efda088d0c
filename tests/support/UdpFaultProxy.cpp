#include "support/UdpFaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace lapout {

namespace {

using Clock = std::chrono::steady_clock;

// More clients than any test has; a runaway test stops here.
constexpr std::size_t kMaxClients = 64;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int BoundSocket(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("fault proxy: no UDP socket");
    const sockaddr_in address = Loopback(port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("fault proxy: cannot bind UDP port " + std::to_string(port) +
                                 ": " + std::strerror(errno));
    }
    return fd;
}

std::uint64_t Key(const sockaddr_in& address) {
    return (std::uint64_t{address.sin_addr.s_addr} << 16) | address.sin_port;
}

struct Datagram {
    Clock::time_point due;
    std::uint64_t order;  // equal due times leave in arrival order
    int from;             // the socket it leaves by
    sockaddr_in to;
    std::vector<std::uint8_t> bytes;
    bool operator>(const Datagram& other) const {
        return due != other.due ? due > other.due : order > other.order;
    }
};

}  // namespace

UdpFaultProxy::UdpFaultProxy(std::uint16_t targetPort, const UdpFaultSettings& settings,
                             std::uint16_t listenPort) {
    listen_ = BoundSocket(listenPort);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this, targetPort, settings] { Run(targetPort, settings); });
}

UdpFaultProxy::~UdpFaultProxy() {
    stop_ = true;
    thread_.join();
    close(listen_);
}

void UdpFaultProxy::Run(std::uint16_t targetPort, UdpFaultSettings settings) {
    std::mt19937_64 random(settings.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const sockaddr_in target = Loopback(targetPort);
    std::map<std::uint64_t, int> upstreamOf;  // client address -> its socket to the target
    std::map<int, sockaddr_in> clientOf;      // and back
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> pending;
    std::uint64_t order = 0;

    std::optional<Clock::time_point> first;
    bool bad[2] = {false, false};  // the burst state, towards the target and back
    const auto schedule = [&](int from, const sockaddr_in& to, const std::uint8_t* data,
                              std::size_t size) {
        const auto arrived = Clock::now();
        if (!first) first = arrived;
        const double sinceMs =
            std::chrono::duration<double, std::milli>(arrived - *first).count();
        const bool dark = settings.blackoutForMs > 0 && sinceMs >= settings.blackoutAfterMs &&
                          sinceMs < settings.blackoutAfterMs + settings.blackoutForMs;
        bool& burst = bad[from == listen_ ? 1 : 0];
        if (settings.burstEnter > 0)
            burst = burst ? unit(random) >= settings.burstLeave : unit(random) < settings.burstEnter;
        if (dark || burst || unit(random) < settings.lossRate) {
            ++dropped_;
            return;
        }
        double ms = settings.delayMs + (unit(random) * 2.0 - 1.0) * settings.jitterMs;
        if (unit(random) < settings.reorderRate) ms += settings.reorderMs;
        const auto due = Clock::now() + std::chrono::microseconds(
                                            static_cast<std::int64_t>(std::max(0.0, ms) * 1000));
        pending.push(Datagram{due, order++, from, to, {data, data + size}});
    };

    std::vector<std::uint8_t> buffer(65536);
    std::vector<pollfd> fds;
    while (!stop_) {
        fds.assign(1, pollfd{listen_, POLLIN, 0});
        for (const auto& [fd, client] : clientOf) fds.push_back(pollfd{fd, POLLIN, 0});
        int waitMs = 5;
        if (!pending.empty()) {
            const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(
                pending.top().due - Clock::now());
            waitMs = static_cast<int>(std::clamp<std::int64_t>(until.count(), 0, 5));
        }
        poll(fds.data(), fds.size(), waitMs);
        for (const pollfd& p : fds) {
            if (!(p.revents & POLLIN)) continue;
            for (;;) {
                sockaddr_in sender{};
                socklen_t length = sizeof sender;
                const ssize_t n = recvfrom(p.fd, buffer.data(), buffer.size(), 0,
                                           reinterpret_cast<sockaddr*>(&sender), &length);
                if (n < 0) break;
                const auto size = static_cast<std::size_t>(n);
                if (p.fd != listen_) {
                    schedule(listen_, clientOf[p.fd], buffer.data(), size);
                    continue;
                }
                auto found = upstreamOf.find(Key(sender));
                if (found == upstreamOf.end()) {
                    if (upstreamOf.size() >= kMaxClients) continue;
                    int upstream = -1;
                    try {
                        upstream = BoundSocket(0);
                    } catch (const std::runtime_error&) {
                        continue;  // out of sockets: this datagram is lost
                    }
                    found = upstreamOf.emplace(Key(sender), upstream).first;
                    clientOf.emplace(upstream, sender);
                }
                schedule(found->second, target, buffer.data(), size);
            }
        }
        const auto now = Clock::now();
        while (!pending.empty() && pending.top().due <= now) {
            const Datagram& d = pending.top();
            sendto(d.from, d.bytes.data(), d.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
            ++forwarded_;
            pending.pop();
        }
    }
    for (const auto& [fd, client] : clientOf) close(fd);
}

}  // namespace lapout
