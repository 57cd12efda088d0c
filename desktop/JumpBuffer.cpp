#include "desktop/JumpBuffer.h"

namespace lapout {

void JumpBuffer::Press(double now) {
    held_ = true;
    pressedAt_ = now;
}

bool JumpBuffer::Due(double now) const {
    // Game time is a sum of float frame times: allow for its rounding at the edge.
    return held_ && now >= pressedAt_ && now - pressedAt_ <= kHoldSeconds + 1e-6;
}

}  // namespace lapout
