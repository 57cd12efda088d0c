/*
 * Keeps an object and its body in step: the body's centre is the object's position plus `center`,
 * and a move writes the centre it reached back to the object.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace lapout {

void CharacterController::OnAttach() {
    lastPosition_ = gameObject().Position();
    SetBody(physics().AddCharacter(lastPosition_ + center, size, OwnerNumber(gameObject().Id())));
}

MoveResult CharacterController::Move(Vec3 displacement) {
    GameObject& o = gameObject();
    // The object may have been placed by other code since the last move.
    if (!(o.Position() == lastPosition_))
        physics().SetCharacterPosition(Body(), o.Position() + center);
    MoveResult result = physics().MoveCharacter(Body(), displacement);
    // Subtracting `center` and adding it again can round, so an object nobody else moved skips the
    // placement above and the body keeps its exact centre.
    lastPosition_ = result.position - center;
    o.SetPosition(lastPosition_);
    return result;
}

bool CharacterController::IsGrounded() const {
    return physics().IsGrounded(Body());
}

}  // namespace lapout
