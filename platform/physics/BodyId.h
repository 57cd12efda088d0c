#pragma once

#include <cstdint>
#include <limits>

namespace lapout {

// Handle to a collider, trigger or character controller in a PhysicsWorld.
// The generation makes a handle kept after its body was removed stay invalid
// even when the slot is reused by a later body.
struct BodyId {
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;

    bool IsNull() const { return slot == kNoSlot; }
    friend bool operator==(BodyId, BodyId) = default;
};

enum class BodyKind : std::uint8_t { Collider, Trigger, Character };

}  // namespace lapout
