#include "online/RemoteRunner.h"

#include "platform/core/GameObject.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void RemoteRunner::OnCreate() {
    // Same object, same lifetime: a plain pointer is enough.
    movement_ = gameObject().GetComponent<CharacterMovement>();
}

bool RemoteRunner::Press() {
    if (movement_ == nullptr) return false;
    movement_->Jump();
    return true;
}

}  // namespace lapout
