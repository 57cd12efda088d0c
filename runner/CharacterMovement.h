#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lapout {

class Animator;
class CharacterController;
class CharacterEffects;

// Moves one runner: auto-run along its facing, scaled gravity, a budget of
// two jumps, wall slide and wall jump, turning and freezing. The same
// component on the human and the computer runners; it is also how the rest of
// the game recognises a runner.
class CharacterMovement : public Component {
  public:
    // Tunables (scene data).
    float moveSpeed = 0.0f;
    float jumpForce = 0.0f;
    bool movingRight = true;
    float gravityMultiplyier = 6.0f;
    // Launch request from a launch pad; not set by scene data.
    bool highJump = false;
    bool isSliding = false;

    void OnCreate() override;
    void OnFrame() override;

    void Jump();
    void UpdateJumpCount();
    void Turn();
    void Freze();
    void Unfreze();
    void StartRunning();
    void Dance();

    // Read access for the match controller, the frontend and tests.
    bool IsFrozen() const { return isFrozen; }
    bool IsGrounded() const { return isGrounded; }
    std::int32_t JumpsLeft() const { return jumpsLeft; }
    Vec3 Velocity() const { return velocity; }
    bool JumpRequested() const { return jumpRequested; }
    // Jumps made since creation, and how many of them were wall jumps: a jump
    // and a budget refill can fall in one frame, so the budget alone does not
    // tell an observer (the move hints) that a jump happened.
    std::int32_t JumpsMade() const { return jumpsMade; }
    std::int32_t WallJumpsMade() const { return wallJumpsMade; }

    // The start delay: a random 0 to 0.5 s wait, then the runner is released.
    Routine StartDelay();

  private:
    void GroundCheck();
    void WallCheck();
    void ApplyMovement();
    void UpdateAnimation();

    std::int32_t jumpsLeft = 2;
    bool isGrounded = false;
    bool jumpRequested = false;
    bool isFrozen = false;
    Vec3 velocity;
    std::int32_t jumpsMade = 0;
    std::int32_t wallJumpsMade = 0;
    // Components of this same object live exactly as long as this one, so
    // plain pointers do: a handle would check the object is alive on every
    // use, several times a frame for every runner.
    CharacterController* controller = nullptr;
    Animator* animationController = nullptr;
    CharacterEffects* effects = nullptr;
};

}  // namespace lapout
