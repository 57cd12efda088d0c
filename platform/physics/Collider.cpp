/*
 * Ties a body to its component: switched with the object's activity in the hierarchy and removed
 * on detach, with a null handle standing for no body.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace lapout {

PhysicsWorld& Collider::physics() const {
    return world().physics();
}

bool Collider::IsTrigger() const {
    return !body_.IsNull() && physics().KindOf(body_) == BodyKind::Trigger;
}

void Collider::SetBody(BodyId body) {
    body_ = body;
    if (!gameObject().ActiveInHierarchy()) physics().SetEnabled(body_, false);
}

void Collider::OnActiveChanged(bool activeInHierarchy) {
    if (!body_.IsNull()) physics().SetEnabled(body_, activeInHierarchy);
}

void Collider::OnDetach() {
    if (!body_.IsNull()) physics().Remove(body_);
    // Without this reset, a later activity change would hand SetEnabled a stale handle, which
    // throws.
    body_ = BodyId();
}

}  // namespace lapout
