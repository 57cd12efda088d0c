#pragma once

#include <cstdint>
#include <vector>

namespace lapout {

// One runner's input over a race, by logic frame: the frames in which a jump
// press reached the runner (after any jump buffer of the frontend). Frame 1 is
// the first logic frame after the race's scene loaded. A press is applied
// just before its frame runs, so the same presses on the same frames give the
// same race on every machine.
class FrameInputs {
  public:
    // Presses must come in frame order; a second press in one frame adds
    // nothing (the runner takes one jump per frame). False for a frame of 0 or
    // one before the last press.
    bool Press(std::uint64_t frame);
    bool PressedAt(std::uint64_t frame) const;
    const std::vector<std::uint64_t>& Frames() const { return frames_; }
    bool Empty() const { return frames_.empty(); }
    void Clear() { frames_.clear(); }

    // Frames already checked as strictly increasing and above 0.
    static FrameInputs FromSorted(std::vector<std::uint64_t> frames);

    friend bool operator==(const FrameInputs&, const FrameInputs&) = default;

  private:
    std::vector<std::uint64_t> frames_;
};

}  // namespace lapout
