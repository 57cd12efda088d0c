#pragma once

#include <cstdint>

namespace lapout {

class World;

// A fingerprint of where a race stands, which machines racing in lockstep
// compare every 60 frames: every runner's name, position, velocity, jumps
// left and frozen flag in creation order, and the referee's crossings, lap
// and listed runners. Floats go in bit for bit: machines in step agree
// exactly, and any drift, however small, shows.
class RaceStateHash {
  public:
    static constexpr std::uint64_t kEveryFrames = 60;

    static std::uint64_t Of(const World& world);
};

}  // namespace lapout
