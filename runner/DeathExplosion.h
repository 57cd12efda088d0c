#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"

namespace lapout {

// The short-lived burst an eliminated runner leaves behind.
class DeathExplosion : public Component {
  public:
    // Seconds from SetUp until the burst is removed (scene data may change it).
    float lifeTime = 50.0f;

    // Colours the burst's own renderer and schedules the burst's removal.
    void SetUp(const Material* material);
};

}  // namespace lapout
