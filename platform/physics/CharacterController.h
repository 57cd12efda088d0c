#pragma once

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsResults.h"

namespace lapout {

// A kinematic box controller on a runner: moves by a displacement with
// collide-and-slide against the course, passes through other runners and
// trigger volumes, and keeps the grounded flag of its last move.
class CharacterController : public Collider {
    // Every move reads it with the body and `center`: first, so that the
    // three share the component's first cache line.
    Vec3 lastPosition_;

  public:
    Vec3 center;
    Vec3 size{0.6f, 1.0f, 0.6f};

    void OnAttach() override;

    // Moves the object; returns where it ended and what blocked it.
    MoveResult Move(Vec3 displacement);
    // True when the latest move was blocked from below.
    bool IsGrounded() const;
};

}  // namespace lapout
