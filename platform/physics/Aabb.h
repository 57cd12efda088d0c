#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace lapout {

// An axis-aligned box in world units. Overlap is strict (boxes that only touch
// do not overlap), so a runner resting on a floor, or standing flush against a
// wall, is not inside it.
struct Aabb {
    Vec3 min;
    Vec3 max;

    // A box of full size `size` centred on `centre`.
    static Aabb FromCentre(Vec3 centre, Vec3 size);

    Vec3 Centre() const;
    Vec3 Size() const;
    // Finite corners with min <= max on every axis. A box may be flat (zero
    // size on an axis); a flat trigger is still entered by a box that straddles it.
    bool IsValid() const;
    // Inline, with Union and Expanded: the physics calls them for every
    // candidate of every move, ray and trigger check.
    bool Overlaps(const Aabb& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
               min.z < o.max.z && o.min.z < max.z;
    }
    // Like Overlaps but touching counts; used where a broadphase must be conservative.
    bool OverlapsOrTouches(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // The smallest box holding both.
    Aabb Union(const Aabb& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
    }
    // True when `o` lies wholly inside this box (faces may touch).
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        const Vec3 m{margin, margin, margin};
        return {min - m, max + m};
    }

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace lapout
