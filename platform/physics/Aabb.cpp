/*
 * Converts between corners and centre with size, and checks the result. FromCentre validates
 * nothing: a negative size gives min above max, which IsValid reports.
 */
#include "platform/physics/Aabb.h"

#include <algorithm>
#include <cmath>

namespace lapout {

Aabb Aabb::FromCentre(Vec3 centre, Vec3 size) {
    const Vec3 half = size * 0.5f;
    return {centre - half, centre + half};
}

Vec3 Aabb::Centre() const {
    return (min + max) * 0.5f;
}

Vec3 Aabb::Size() const {
    return max - min;
}

bool Aabb::IsValid() const {
    const float values[] = {min.x, min.y, min.z, max.x, max.y, max.z};
    for (float v : values) {
        // The comparisons below fail on NaN by themselves but would let infinite corners through.
        if (!std::isfinite(v)) return false;
    }
    return min.x <= max.x && min.y <= max.y && min.z <= max.z;
}

}  // namespace lapout
