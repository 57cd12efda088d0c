#include "platform/physics/Aabb.h"

#include <algorithm>
#include <cmath>

namespace lapout {

Aabb Aabb::FromCentre(Vec3 centre, Vec3 size) {
    const Vec3 half = size * 0.5f;
    return {centre - half, centre + half};
}

Vec3 Aabb::Centre() const { return (min + max) * 0.5f; }

Vec3 Aabb::Size() const { return max - min; }

bool Aabb::IsValid() const {
    const float values[] = {min.x, min.y, min.z, max.x, max.y, max.z};
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return min.x <= max.x && min.y <= max.y && min.z <= max.z;
}

bool Aabb::Overlaps(const Aabb& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
           min.z < o.max.z && o.min.z < max.z;
}

bool Aabb::OverlapsOrTouches(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
}

Aabb Aabb::Union(const Aabb& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
            {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
}

Aabb Aabb::Expanded(float margin) const {
    const Vec3 m{margin, margin, margin};
    return {min - m, max + m};
}

}  // namespace lapout
