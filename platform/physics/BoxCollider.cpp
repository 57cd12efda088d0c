/*
 * Turns the component's fields into a trigger or collider body at attach time. The box is computed
 * from their values at that moment, so size, center and isTrigger must be set before OnAttach
 * runs.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/PhysicsWorld.h"

namespace lapout {

void BoxCollider::OnAttach() {
    const Vec3 c = gameObject().Position() + center;
    const Vec3 half = size * 0.5f;
    const Aabb box{c - half, c + half};
    const std::uint64_t owner = OwnerNumber(gameObject().Id());
    SetBody(isTrigger ? physics().AddTrigger(box, owner) : physics().AddCollider(box, owner));
}

}  // namespace lapout
