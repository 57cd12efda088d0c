#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// A trigger volume that sends every runner passing through it one way.
class DirectionTrigger : public Component {
  public:
    enum Direction : std::int32_t { left = 0, right = 1 };

    // The way runners leave this trigger (scene data).
    Direction direction = left;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lapout
