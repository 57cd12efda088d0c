#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// On every runner: counts the runner's finish crossings and reports each one
// to the referee.
class PlaceTracker : public Component {
  public:
    std::int32_t lapLife = 0;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lapout
