#pragma once

#include "platform/core/Component.h"

namespace lapout {

// Marks the human runner and gives it the name saved on the menu. It names
// the runner on creation, before the roster and leaderboard read names.
class Player : public Component {
  public:
    void OnCreate() override;
};

}  // namespace lapout
