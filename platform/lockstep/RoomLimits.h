#pragma once

#include <cstdint>

namespace lapout {

// What an online room may be, in one place: the codec refuses anything
// outside it, the server adapts within it, and every client, form and
// replay reader checks against the same numbers.
struct RoomLimits {
    // Runners in a room: a race needs two, a scene has at most six.
    static constexpr std::uint8_t kMinPlayers = 2;
    static constexpr std::uint8_t kMaxPlayers = 6;
    // The input delay, frames, that a room may ask for: half a second at
    // 60 Hz covers a round trip of most of a second between the two slowest
    // machines. A SlotInputs packet covers twice this and more (RoomCodec).
    static constexpr std::uint32_t kMinInputDelay = 1;
    static constexpr std::uint32_t kMaxInputDelay = 30;
};

}  // namespace lapout
