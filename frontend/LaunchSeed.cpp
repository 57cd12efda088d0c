/*
 * Turns the system clock's nanosecond count into a 64-bit seed by scrambling its bits.
 */
#include "frontend/LaunchSeed.h"

#include <chrono>

namespace lapout {

std::uint64_t LaunchSeed::Mix(std::uint64_t value) {
    // splitmix64's finaliser.
    value += 0x9e3779b97f4a7c15ull;
    // Both multipliers are odd, so each step can be undone and two different inputs never share a
    // result.
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

std::uint64_t LaunchSeed::FromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return Mix(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

}  // namespace lapout
