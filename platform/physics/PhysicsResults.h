#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/BodyId.h"

namespace lapout {

// What a character move did. `grounded` is the controller's grounded flag:
// the move was blocked from below by a collider.
struct MoveResult {
    Vec3 position;  // the controller's centre after the move
    bool grounded = false;
    bool blockedSide = false;   // stopped on x or z
    bool blockedAbove = false;  // hit a ceiling
};

// The nearest collider a ray hits.
struct RayHit {
    float distance = 0.0f;  // along the normalised direction, 0 to maxDistance
    Vec3 point;
    BodyId body;
    std::uint64_t owner = 0;
};

// A controller that came to overlap a trigger since the previous collection.
struct TriggerEntry {
    BodyId character;
    std::uint64_t characterOwner = 0;
    BodyId trigger;
    std::uint64_t triggerOwner = 0;
};

}  // namespace lapout
