/*
 * Gives the registry the scene names, value ranges and requirements of the components that move a
 * runner, play its sounds, and turn or launch it. Velocity and the jump budget stay out, since the
 * movement code owns them.
 */
#include "runner/LocomotionTypes.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"
#include "runner/DeathExplosion.h"
#include "runner/DirectionTrigger.h"
#include "runner/HighJumpPlatform.h"

namespace lapout {

// moveSpeed and jumpForce share one limit because both become velocity directly, while
// gravityMultiplyier scales the world's gravity and has its own. The three required components are
// fetched once in OnCreate and then used without null tests, so the requirements must stay.
void RegisterLocomotionTypes(ComponentRegistry& registry) {
    // highJump is a launch pad's request, never scene data.
    registry.Add<CharacterMovement>("CharacterMovement")
        .Field("moveSpeed", &CharacterMovement::moveSpeed,
               FieldRange::Magnitude(PhysicsLimits::kMaxSpeed))
        .Field("jumpForce", &CharacterMovement::jumpForce,
               FieldRange::Magnitude(PhysicsLimits::kMaxSpeed))
        .Field("movingRight", &CharacterMovement::movingRight)
        .Field("gravityMultiplyier", &CharacterMovement::gravityMultiplyier,
               FieldRange::Magnitude(PhysicsLimits::kMaxGravity))
        .Field("isSliding", &CharacterMovement::isSliding)
        .Operation("Jump", &CharacterMovement::Jump)
        .Operation("UpdateJumpCount", &CharacterMovement::UpdateJumpCount)
        .Operation("Turn", &CharacterMovement::Turn)
        .Operation("Freze", &CharacterMovement::Freze)
        .Operation("Unfreze", &CharacterMovement::Unfreze)
        .Operation("StartRunning", &CharacterMovement::StartRunning)
        .Operation("Dance", &CharacterMovement::Dance)
        .Requires<CharacterController>("CharacterController")
        .Requires<Animator>("Animator")
        .Requires<CharacterEffects>("CharacterEffects");

    // StepEffect does nothing but stays registered because animation events call it by name. Empty
    // clip lists mean silence, and a null deathExplosion means no burst.
    registry.Add<CharacterEffects>("CharacterEffects")
        .Field("deathExplosion", &CharacterEffects::deathExplosion)
        .Field("landing", &CharacterEffects::landing)
        .Field("jumps", &CharacterEffects::jumps)
        .Operation("StepEffect", &CharacterEffects::StepEffect)
        .Requires<AudioSource>("AudioSource");

    // lifeTime counts from SetUp, which CharacterEffects::Death calls right after creating the
    // burst.
    registry.Add<DeathExplosion>("DeathExplosion")
        .Field("lifeTime", &DeathExplosion::lifeTime)
        .Requires<MeshRenderer>("MeshRenderer");

    // Scenes write the direction as a word, so these two strings must keep matching the enum.
    registry.Add<DirectionTrigger>("DirectionTrigger")
        .EnumField("direction", &DirectionTrigger::direction,
                   {{"left", DirectionTrigger::left}, {"right", DirectionTrigger::right}});

    // No fields: the launch speed is a constant in CharacterMovement, and the pad only raises the
    // runner's highJump flag.
    registry.Add<HighJumpPlatform>("HighJumpPlatform").Requires<Animator>("Animator");
}

}  // namespace lapout
