/*
 * Makes the human runner jump at jump triggers by a roll from the world's generator.
 * AttachToHumanRunner adds the component and sets it up, and from then on OnTriggerEnter does the
 * work through the movement handle that OnCreate stored.
 */
#include "app/Autoplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "runner/CharacterMovement.h"
#include "runner/JumpTrigger.h"

namespace lapout {

void Autoplay::OnCreate() {
    movement_ = Ref<CharacterMovement>(gameObject().GetComponent<CharacterMovement>());
}

void Autoplay::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    // Only jump triggers draw, like a computer runner: the finish, the pads
    // and the turns must not shift the seed's sequence of rolls.
    if (!volume.CompareTag("Jump")) return;
    // The roll is drawn before the checks below, so a jump volume uses up one number whether or
    // not a jump follows.
    const std::int32_t roll = world().random().Range(0, 100);
    const JumpTrigger* trigger = volume.GetComponent<JumpTrigger>();
    CharacterMovement* movement = movement_.Get();
    // With probability 30, rolls 0 to 30 jump and 31 to 99 do not.
    if (trigger == nullptr || movement == nullptr || trigger->probability < roll) return;
    movement->Jump();
    movement->UpdateJumpCount();
    if (world().trace().Enabled()) {
        world().trace().Emit("autoplay_jump", {{"runner", gameObject().Name()},
                                               {"roll", roll},
                                               {"probability", trigger->probability}});
    }
}

bool Autoplay::AttachToHumanRunner(World& world) {
    GameObject* human = world.FindWithTag("Player");
    if (human == nullptr || human->GetComponent<CharacterMovement>() == nullptr) return false;
    if (human->GetComponent<Autoplay>() != nullptr) return true;
    Autoplay& autoplay = human->AddComponent<Autoplay>();
    // Called directly so that movement_ is set before the first trigger; with an empty handle
    // OnTriggerEnter would roll but not jump.
    autoplay.OnCreate();
    return true;
}

}  // namespace lapout
