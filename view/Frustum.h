#pragma once

#include "platform/core/Math.h"
#include "view/Mat4.h"

namespace lapout {

// The camera's view volume as six planes taken from its view-projection
// matrix, in world units, for leaving out of a frame what lies wholly
// outside the picture.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the box between `min` and `max` lies wholly on the far
    // side of one plane. A box near a corner of the view may be kept though
    // none of it shows; one that reaches into the view is never left out.
    bool MayShow(Vec3 min, Vec3 max) const;

  private:
    struct Plane {
        Vec3 normal;   // towards the inside, not of unit length
        float offset;  // a point p is inside when dot(normal, p) + offset >= 0
    };
    Plane planes_[6];
};

}  // namespace lapout
