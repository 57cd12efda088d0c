#include "runner/HighJumpPlatform.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void HighJumpPlatform::OnCreate() {
    animationController = gameObject().GetComponent<Animator>();
}

void HighJumpPlatform::OnTriggerEnter(Collider& other) {
    CharacterMovement* runner = other.gameObject().GetComponent<CharacterMovement>();
    if (runner == nullptr) return;
    // A single flag: two pads in one frame still give one launch.
    runner->highJump = true;
    animationController->SetTrigger("Jump");
}

}  // namespace lapout
