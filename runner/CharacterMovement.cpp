#include "runner/CharacterMovement.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "runner/CharacterEffects.h"

namespace lapout {

namespace {

constexpr float kYawRight = 90.0f;
constexpr float kYawLeft = 270.0f;
constexpr float kYawDance = 180.0f;
// How far ahead of the runner's centre a wall makes it slide.
constexpr float kWallRayLength = 0.45f;
// A grounded runner keeps pressing down at this speed instead of gathering fall speed.
constexpr float kGroundedFallSpeed = -1.0f;
// The fastest a runner slides down a wall.
constexpr float kWallSlideFallSpeed = -4.0f;
constexpr float kLaunchSpeed = 30.0f;
constexpr std::int32_t kJumpBudget = 2;
constexpr float kLongestStartDelay = 0.5f;
// Set every frame: interned once instead of looked up by name each time.
const Animator::Parameter kAirParameter = Animator::Intern("Air");
const Animator::Parameter kSlideParameter = Animator::Intern("Slide");

}  // namespace

void CharacterMovement::OnCreate() {
    GameObject& self = gameObject();
    controller = self.GetComponent<CharacterController>();
    animationController = self.GetComponent<Animator>();
    effects = self.GetComponent<CharacterEffects>();
    animationController->SetInteger("Random Idle ID", world().random().Range(0, 4));
    self.SetYaw(movingRight ? kYawRight : kYawLeft);
    isFrozen = true;
}

void CharacterMovement::OnFrame() {
    GroundCheck();
    WallCheck();
    ApplyMovement();
    UpdateAnimation();
}

void CharacterMovement::GroundCheck() {
    // The controller's flag is that of the previous frame's move.
    const bool grounded = controller->IsGrounded();
    if (grounded && !isGrounded) {
        const float fallSpeed = 0.0f - velocity.y;
        animationController->SetFloat("Fall speed", fallSpeed);
        Trace& trace = world().trace();
        if (trace.Enabled())
            trace.Emit("land", {{"runner", gameObject().Name()}, {"fallSpeed", fallSpeed}});
        effects->Landing();
    }
    isGrounded = grounded;
}

void CharacterMovement::WallCheck() {
    GameObject& self = gameObject();
    isSliding = world().Raycast(self.Position(), self.Facing(), kWallRayLength, &self);
}

void CharacterMovement::ApplyMovement() {
    GameObject& self = gameObject();
    World& w = world();

    velocity.x = (isFrozen || isSliding) ? 0.0f : self.Facing().x * moveSpeed;

    // Once per frame, deliberately not scaled by the frame time: the jump arcs
    // the levels were tuned with depend on it.
    velocity.y = velocity.y + w.Gravity().y * gravityMultiplyier;

    if (isGrounded && velocity.y < kGroundedFallSpeed) velocity.y = kGroundedFallSpeed;
    if (isSliding && velocity.y < kWallSlideFallSpeed) velocity.y = kWallSlideFallSpeed;

    // A queued jump waits for budget; freezing does not cancel it.
    if (jumpRequested && jumpsLeft >= 1) {
        const bool wallJump = isSliding;
        if (wallJump) Turn();
        --jumpsLeft;
        ++jumpsMade;
        if (wallJump) ++wallJumpsMade;
        jumpRequested = false;
        velocity.y = jumpForce;
        if (w.trace().Enabled()) {
            w.trace().Emit(
                "jump",
                {{"runner", self.Name()}, {"wallJump", wallJump}, {"jumpsLeft", jumpsLeft}});
        }
        effects->Jump();
    }

    // A launch ignores the budget and overrides a jump of the same frame.
    if (highJump) {
        highJump = false;
        velocity.y = kLaunchSpeed;
        if (w.trace().Enabled()) w.trace().Emit("launch", {{"runner", self.Name()}});
        effects->Jump();
    }

    const float dt = w.DeltaTime();
    controller->Move({velocity.x * dt, velocity.y * dt, velocity.z * dt});
}

void CharacterMovement::UpdateAnimation() {
    animationController->SetBool(kAirParameter, !isGrounded);
    animationController->SetBool(kSlideParameter, isSliding);
}

void CharacterMovement::Jump() {
    if (!isFrozen && jumpsLeft >= 1) jumpRequested = true;
}

void CharacterMovement::UpdateJumpCount() {
    jumpsLeft = kJumpBudget;
}

void CharacterMovement::Turn() {
    movingRight = !movingRight;
    GameObject& self = gameObject();
    self.SetYaw(movingRight ? kYawRight : kYawLeft);
    Trace& trace = world().trace();
    if (trace.Enabled()) trace.Emit("turn", {{"runner", self.Name()}, {"yaw", self.Yaw()}});
}

void CharacterMovement::Freze() {
    isFrozen = true;
}

void CharacterMovement::Unfreze() {
    isFrozen = false;
}

void CharacterMovement::StartRunning() {
    StartRoutine(StartDelay());
}

void CharacterMovement::Dance() {
    // Facing -z: no horizontal speed, and the flag keeps the last running direction.
    gameObject().SetYaw(kYawDance);
    animationController->SetTrigger("Dance");
}

Routine CharacterMovement::StartDelay() {
    // Runners leave one by one rather than in lockstep.
    co_await WaitSeconds{world().random().Range(0.0f, kLongestStartDelay)};
    isFrozen = false;
    animationController->SetTrigger("Start");
}

}  // namespace lapout
