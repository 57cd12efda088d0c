#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lapout {

// The follow-camera rig: the camera looks at `target` from target + offset.
// The offset is read and written every frame by whoever steers the camera.
class FollowCamera : public Component {
  public:
    ObjectRef target;
    Vec3 offset{0.0f, 3.0f, -12.0f};

    Vec3 Offset() const { return offset; }
    void SetOffset(Vec3 o) { offset = o; }
};

}  // namespace lapout
