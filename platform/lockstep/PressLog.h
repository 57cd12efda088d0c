#pragma once

#include <cstdint>
#include <vector>

#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// One slot's presses for a whole race, as the server relayed them: what a
// machine that rejoins re-runs the race from. One bit a frame, so an hour
// at 60 Hz costs 27 KB; past `maxFrames` nothing more is kept and the race
// can no longer be rejoined.
class PressLog {
  public:
    explicit PressLog(std::uint64_t maxFrames) : maxFrames_(maxFrames) {}

    // The slot's input is known through `through`; bit i of `presses` is
    // frame through - i. Only frames past the ones logged are taken (the
    // server has checked that repeats agree); frames a jump skipped beyond
    // the 64 a window holds are taken as unpressed, as they were relayed.
    void Extend(std::uint64_t through, std::uint64_t presses);
    // Frames 1 to this are logged.
    std::uint64_t through() const { return through_; }
    // The race ran longer than the log holds.
    bool overflowed() const { return overflowed_; }
    bool Pressed(std::uint64_t frame) const;

    // The log as InputLog messages of `slot`, oldest first.
    std::vector<InputLog> Messages(std::uint8_t slot) const;
    void Clear();

  private:
    std::uint64_t maxFrames_;
    std::uint64_t through_ = 0;
    bool overflowed_ = false;
    std::vector<std::uint64_t> words_;  // bit (f - 1) % 64 of word (f - 1) / 64 is frame f
};

}  // namespace lapout
