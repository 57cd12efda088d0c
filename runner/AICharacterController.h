#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class CharacterMovement;
class Collider;

// Makes a runner computer-controlled: a little slower than the scene's running
// speed, and jumping by chance at "Jump" triggers. Its budget is refilled
// after every successful roll, so it never runs out of jumps.
class AICharacterController : public Component {
  public:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    // The largest speed reduction a runner can draw; each draws its own once.
    static constexpr float kMaxSpeedReduction = 0.2f;

  private:
    Ref<CharacterMovement> movement;
};

}  // namespace lapout
