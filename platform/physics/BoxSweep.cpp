#include "platform/physics/BoxSweep.h"

#include <array>
#include <limits>
#include <utility>

namespace lapout {

namespace {

using Axes = std::array<float, 3>;

Axes ToAxes(Vec3 v) {
    return {v.x, v.y, v.z};
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// Order in which axes win ties: landing beats wall contact.
constexpr std::array<int, 3> kTieOrder = {1, 0, 2};

// Times at which a point moving from p by d is inside the open interval
// (lo, hi) on one axis. Empty (enter >= exit) when it never is.
struct Slab {
    float enter;
    float exit;
};

Slab SlabOf(float p, float d, float lo, float hi) {
    if (d == 0.0f) {
        if (lo < p && p < hi) return {-kInf, kInf};
        return {kInf, -kInf};
    }
    const float a = (lo - p) / d;
    const float b = (hi - p) / d;
    return d > 0.0f ? Slab{a, b} : Slab{b, a};
}

// The latest-entered axis of a set of slabs, ties broken by kTieOrder.
struct Entry {
    float time;
    int axis;
    float exit;
};

Entry LatestEntry(const std::array<Slab, 3>& slabs) {
    Entry e{-kInf, kTieOrder[0], kInf};
    for (int axis : kTieOrder) {
        const Slab& s = slabs[static_cast<std::size_t>(axis)];
        if (s.enter > e.time) {
            e.time = s.enter;
            e.axis = axis;
        }
        if (s.exit < e.exit) e.exit = s.exit;
    }
    return e;
}

bool StrictlyInside(const Axes& p, const Axes& lo, const Axes& hi) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(lo[i] < p[i] && p[i] < hi[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<SweepHit> SweepBox(Vec3 centre, Vec3 half, Vec3 displacement, const Aabb& obstacle,
                                 float skin) {
    const Axes p = ToAxes(centre);
    const Axes h = ToAxes(half);
    const Axes d = ToAxes(displacement);
    const Axes bmin = ToAxes(obstacle.min);
    const Axes bmax = ToAxes(obstacle.max);

    // Reduce to a point against the obstacle grown by the mover's half size
    // ("solid"), and by the skin on top of that ("shell").
    Axes solidLo, solidHi, shellLo, shellHi;
    for (std::size_t i = 0; i < 3; ++i) {
        solidLo[i] = bmin[i] - h[i];
        solidHi[i] = bmax[i] + h[i];
        shellLo[i] = solidLo[i] - skin;
        shellHi[i] = solidHi[i] + skin;
    }
    if (StrictlyInside(p, solidLo, solidHi)) return std::nullopt;

    if (StrictlyInside(p, shellLo, shellHi)) {
        // Within the skin already: block only if this move would reach the
        // obstacle itself, and block on the face it would reach.
        std::array<Slab, 3> solid;
        for (std::size_t i = 0; i < 3; ++i) solid[i] = SlabOf(p[i], d[i], solidLo[i], solidHi[i]);
        const Entry e = LatestEntry(solid);
        if (!(e.time < e.exit && e.exit > 0.0f && e.time <= 1.0f)) return std::nullopt;
        const std::size_t a = static_cast<std::size_t>(e.axis);
        return SweepHit{0.0f, e.axis, p[a]};
    }

    std::array<Slab, 3> shell;
    for (std::size_t i = 0; i < 3; ++i) shell[i] = SlabOf(p[i], d[i], shellLo[i], shellHi[i]);
    const Entry e = LatestEntry(shell);
    if (!(e.time < e.exit && e.time >= 0.0f && e.time <= 1.0f)) return std::nullopt;
    const std::size_t a = static_cast<std::size_t>(e.axis);
    return SweepHit{e.time, e.axis, d[a] > 0.0f ? shellLo[a] : shellHi[a]};
}

std::optional<float> RayBoxDistance(Vec3 origin, Vec3 direction, float maxDistance,
                                    const Aabb& box) {
    const Axes o = ToAxes(origin);
    const Axes d = ToAxes(direction);
    const Axes lo = ToAxes(box.min);
    const Axes hi = ToAxes(box.max);
    if (StrictlyInside(o, lo, hi)) return std::nullopt;
    float enter = 0.0f;
    float exit = maxDistance;
    for (std::size_t i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            // Parallel: a ray running along a face still touches it.
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) enter = a;
        if (b < exit) exit = b;
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

}  // namespace lapout
