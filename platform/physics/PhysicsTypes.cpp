/*
 * Registers the two collider components with the fields scene data may set and the range of each
 * numeric one, bounded by the same largest coordinate.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    constexpr float kMax = PhysicsLimits::kMaxCoordinate;
    // A box may be flat (a trigger plane), a controller may not.
    registry.Add<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size, FieldRange::NonNegative(kMax))
        .Field("center", &BoxCollider::center, FieldRange::Magnitude(kMax))
        .Field("isTrigger", &BoxCollider::isTrigger);
    // Positive, not merely non-negative, because AddCharacter throws on a size of zero, while a
    // box with equal min and max is accepted.
    registry.Add<CharacterController>("CharacterController")
        .Field("size", &CharacterController::size, FieldRange::Positive(kMax))
        .Field("center", &CharacterController::center, FieldRange::Magnitude(kMax));
}

}  // namespace lapout
