#include "view/Frustum.h"

namespace lapout {

// A point is in the picture when -w <= x, y, z <= w after the matrix: each
// of the six inequalities is a plane in world space, a sum or difference of
// the matrix's last row and one of the others.
Frustum::Frustum(const Mat4& viewProjection) {
    const float* m = viewProjection.m;
    const auto row = [m](int r) { return Plane{{m[r], m[4 + r], m[8 + r]}, m[12 + r]}; };
    const Plane w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const Plane a = row(axis);
        planes_[2 * axis] = {w.normal + a.normal, w.offset + a.offset};
        planes_[2 * axis + 1] = {w.normal - a.normal, w.offset - a.offset};
    }
}

bool Frustum::MayShow(Vec3 min, Vec3 max) const {
    for (const Plane& p : planes_) {
        // The box's corner furthest along the plane's inward normal.
        const Vec3 corner{p.normal.x >= 0.0f ? max.x : min.x, p.normal.y >= 0.0f ? max.y : min.y,
                          p.normal.z >= 0.0f ? max.z : min.z};
        const float side =
            p.normal.x * corner.x + p.normal.y * corner.y + p.normal.z * corner.z + p.offset;
        if (side < 0.0f) return false;
    }
    return true;
}

}  // namespace lapout
