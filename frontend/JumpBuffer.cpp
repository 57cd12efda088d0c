#include "frontend/JumpBuffer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void JumpBuffer::Press(double now) {
    held_ = true;
    pressedAt_ = now;
}

bool JumpBuffer::Due(double now) const {
    // Game time is a sum of float frame times: allow for its rounding at the edge.
    return held_ && now >= pressedAt_ && now - pressedAt_ <= kHoldSeconds + 1e-6;
}

void JumpBuffer::OfferTo(World& world) {
    if (!held_) return;
    GameObject* human = world.FindWithTag("Player");
    auto* movement = human != nullptr ? human->GetComponent<CharacterMovement>() : nullptr;
    if (movement == nullptr || !Due(world.Time())) {
        Clear();
        return;
    }
    movement->Jump();
    if (movement->JumpRequested()) Taken();
}

}  // namespace lapout
