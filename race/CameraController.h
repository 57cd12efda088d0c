#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lapout {

class FollowCamera;

// Brings the follow camera in close once the match has ended: every frame the
// rig's offset covers 2% of what is left to `playerWonCamera`. The step is per
// frame, not per second, so the approach is faster at higher frame rates.
class CameraController : public Component {
  public:
    Vec3 playerWonCamera{0.0f, 2.0f, -4.0f};

    void OnCreate() override;
    void OnFrame() override;

    // Starts the approach; once focused the camera stays focused.
    void SetCameraToPlayer();
    bool FocusOnPlayer() const { return focusOnPlayer; }

  private:
    Ref<FollowCamera> followCamera;
    bool focusOnPlayer = false;
};

}  // namespace lapout
