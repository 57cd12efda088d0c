#include "runner/DirectionTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void DirectionTrigger::OnTriggerEnter(Collider& other) {
    CharacterMovement* runner = other.gameObject().GetComponent<CharacterMovement>();
    if (runner == nullptr) return;
    // The yaw decides, not the runner's flag: only exactly 90 faces right, so
    // a dancing runner (180) counts as facing left.
    const bool facesRight = runner->gameObject().Yaw() == 90.0f;
    if (facesRight ? direction == left : direction == right) runner->Turn();
}

}  // namespace lapout
