#pragma once

#include "platform/core/Component.h"

namespace lapout {

// Starts the ad service on the first frame of its scene, whatever the
// consent state; the service uses the answer recorded at that moment.
class AdsInitializer : public Component {
  public:
    void OnFirstFrame() override;
};

}  // namespace lapout
