/*
 * Keeps press frames in a strictly increasing vector, built by appending, so that PressedAt can
 * use a binary search.
 */
#include "platform/replay/FrameInputs.h"

#include <algorithm>

namespace lapout {

bool FrameInputs::Press(std::uint64_t frame) {
    if (frame == 0) return false;
    if (!frames_.empty()) {
        // With 5 as the last press, another 5 succeeds without being stored, while 4 is refused.
        if (frame == frames_.back()) return true;
        if (frame < frames_.back()) return false;
    }
    frames_.push_back(frame);
    return true;
}

bool FrameInputs::PressedAt(std::uint64_t frame) const {
    return std::binary_search(frames_.begin(), frames_.end(), frame);
}

FrameInputs FrameInputs::FromSorted(std::vector<std::uint64_t> frames) {
    FrameInputs inputs;
    inputs.frames_ = std::move(frames);
    return inputs;
}

}  // namespace lapout
