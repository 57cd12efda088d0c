#pragma once

#include "platform/core/Component.h"

namespace lapout {

class CharacterMovement;

// Drives a runner that a player on another machine controls: the lockstep
// race presses its jump at the frames every machine agreed on, just before
// those frames run, as a local player's press would be. It replaces the
// computer controller on that runner, so the runner neither rolls at jump
// triggers nor runs slower.
class RemoteRunner : public Component {
  public:
    void OnCreate() override;

    // CharacterMovement.Jump on this runner; false when there is none.
    bool Press();

  private:
    CharacterMovement* movement_ = nullptr;
};

}  // namespace lapout
