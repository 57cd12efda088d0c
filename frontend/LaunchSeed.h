#pragma once

#include <cstdint>

namespace lapout {

// The seed of a window launched without --seed: a new course and new rivals
// at every launch. The seed is kept in every replay, so a race seen once
// can still be run again exactly.
class LaunchSeed {
  public:
    static std::uint64_t FromClock();
    // Spreads nearby clock readings (two launches a second apart) over the
    // whole range, so that they draw unrelated races.
    static std::uint64_t Mix(std::uint64_t value);
};

}  // namespace lapout
