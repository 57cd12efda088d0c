#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size)
        .Field("center", &BoxCollider::center)
        .Field("isTrigger", &BoxCollider::isTrigger);
    registry.Add<CharacterController>("CharacterController")
        .Field("size", &CharacterController::size)
        .Field("center", &CharacterController::center);
}

}  // namespace lapout
