#pragma once

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace lapout {

// A static box of the course (a wall or a platform) or, with isTrigger, a
// trigger volume. Placed at its object's world position plus `center`
// when the object is created; the course does not move.
class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 center;
    bool isTrigger = false;

    void OnAttach() override;
};

}  // namespace lapout
