#pragma once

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
    bool Overlaps(const Aabb& other) const;
    // Like Overlaps but touching counts; used where a broadphase must be conservative.
    bool OverlapsOrTouches(const Aabb& other) const;
    // The smallest box holding both.
    Aabb Union(const Aabb& other) const;
    Aabb Expanded(float margin) const;

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace lapout
