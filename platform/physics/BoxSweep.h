#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/physics/Aabb.h"

namespace lapout {

// Where a moving box first touches a static one. Axis 0 = x, 1 = y, 2 = z.
struct SweepHit {
    float time = 0.0f;  // fraction of the displacement, 0 to 1
    int axis = 1;
    // The mover's centre coordinate on `axis` at contact: exactly `skin` off
    // the static box's face, recomputed the same way every time so that a
    // resting box keeps a bit-identical position frame after frame.
    float contact = 0.0f;
};

// Sweeps a box with centre `centre` and half extents `half` by `displacement`
// against `obstacle`, keeping a gap of `skin`. A hit is reported when the mover
// would come closer than `skin`. When it already is closer (but not inside),
// moving further in is blocked at time 0 and the mover stays where it is.
// A mover already overlapping the obstacle gets no hit, so it can move out of
// a box it was placed in instead of being stuck. When faces on several axes
// are reached at the same time, y wins, then x, then z, so that a runner
// falling onto the exact corner of a platform lands on it.
std::optional<SweepHit> SweepBox(Vec3 centre, Vec3 half, Vec3 displacement, const Aabb& obstacle,
                                 float skin);

// Distance along unit `direction` from `origin` to `box`, if within
// maxDistance. A ray starting inside the box does not hit it.
std::optional<float> RayBoxDistance(Vec3 origin, Vec3 direction, float maxDistance,
                                    const Aabb& box);

}  // namespace lapout
