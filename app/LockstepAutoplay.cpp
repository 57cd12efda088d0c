/*
 * Rolls once for each "Jump" volume with a JumpTrigger that is entered, and calls the press
 * callback when the roll passes.
 */
#include "app/LockstepAutoplay.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/JumpTrigger.h"

namespace lapout {

void LockstepAutoplay::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    if (!volume.CompareTag("Jump")) return;
    const JumpTrigger* trigger = volume.GetComponent<JumpTrigger>();
    if (trigger == nullptr) return;
    const auto roll = static_cast<std::int32_t>(random_() % 100);
    // A probability of 30 passes on rolls 0 to 30.
    if (trigger->probability >= roll) press_();
}

}  // namespace lapout
