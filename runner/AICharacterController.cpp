#include "runner/AICharacterController.h"

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "runner/CharacterMovement.h"
#include "runner/JumpTrigger.h"

namespace lapout {

void AICharacterController::OnCreate() {
    movement = gameObject().GetComponent<CharacterMovement>();
    // Drawn once per runner so the computer field spreads out over the race
    // instead of running as one block at the scene's speed.
    const float reduction = world().random().Range(0.0f, kMaxSpeedReduction);
    if (!movement) {
        world().diagnostics().Info(
            "AICharacterController on \"" + gameObject().Name() +
            "\": no CharacterMovement on the object; it will not run or jump");
        return;
    }
    movement->moveSpeed -= reduction;
}

void AICharacterController::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    // Finish lines, direction triggers and launch pads must not consume a
    // draw: the roll sequence of a seed depends only on jump triggers.
    if (!volume.CompareTag("Jump")) return;
    const std::int32_t roll = world().random().Range(0, 100);
    const JumpTrigger* trigger = volume.GetComponent<JumpTrigger>();
    if (trigger == nullptr) {
        // The loader refuses such objects; only one built in code gets here.
        world().diagnostics().Info("AICharacterController on \"" + gameObject().Name() + "\": \"" +
                                   volume.Name() + "\" is tagged Jump but carries no JumpTrigger");
        return;
    }
    if (trigger->probability < roll || !movement) return;
    // Jump first: a frozen runner refuses it, but its budget is refilled all the same.
    movement->Jump();
    movement->UpdateJumpCount();
    if (world().trace().Enabled()) {
        world().trace().Emit("ai_jump_roll", {{"runner", gameObject().Name()},
                                              {"roll", roll},
                                              {"probability", trigger->probability}});
    }
}

}  // namespace lapout
