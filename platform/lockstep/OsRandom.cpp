/*
 * Fills a 64-bit value with bytes from getrandom, asking again until all eight have come.
 */
#include "platform/lockstep/OsRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace lapout {

std::uint64_t OsRandom::Next() {
    std::uint64_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = getrandom(bytes + got, sizeof value - got, 0);
        // A signal that arrives before any byte was written is no failure, so the same request is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("no random numbers from the system: ") +
                                     std::strerror(errno));
        got += static_cast<std::size_t>(n);
    }
    return value;
}

}  // namespace lapout
