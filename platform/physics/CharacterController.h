#pragma once

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsResults.h"

namespace lapout {

// A kinematic box controller on a runner: moves by a displacement with
// collide-and-slide against the course, passes through other runners and
// trigger volumes, and keeps the grounded flag of its last move.
class CharacterController : public Collider {
public:
    Vec3 size{0.6f, 1.0f, 0.6f};
    Vec3 center;

    void OnAttach() override;

    // Moves the object; returns where it ended and what blocked it.
    MoveResult Move(Vec3 displacement);
    // True when the latest move was blocked from below.
    bool IsGrounded() const;

private:
    Vec3 lastPosition_;
};

}  // namespace lapout
