#pragma once

#include <cstdint>

namespace lapout {

// Random numbers from the operating system (getrandom), for what must not
// be guessable from what came before: room codes and race seeds.
class OsRandom {
  public:
    // Throws std::runtime_error when the system has no randomness to give.
    static std::uint64_t Next();
};

}  // namespace lapout
