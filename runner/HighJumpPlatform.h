#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class Animator;

// A launch pad: throws every runner that enters it high into the air (on the
// runner's next movement step) and plays the pad's own "Jump" animation.
class HighJumpPlatform : public Component {
  public:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Ref<Animator> animationController;
};

}  // namespace lapout
