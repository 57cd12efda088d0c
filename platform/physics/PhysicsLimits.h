#pragma once

namespace lapout {

// The largest values scene data may give what feeds the physics. Levels span
// a few hundred units and runners move at tens of units per second, so these
// are far beyond any course, yet small enough that a race of any length keeps
// every position, velocity and box finite: a runner falling with the largest
// gravity and multiplier gains at most 1e12 u/s a frame, and stays below
// 1e30 units (floats reach 3.4e38) for longer than a billion frames.
struct PhysicsLimits {
    // Positions, box sizes and box centres, in world units.
    static constexpr float kMaxCoordinate = 1e6f;
    // Run and jump speeds, in units per second.
    static constexpr float kMaxSpeed = 1e6f;
    // Each axis of the world's gravity (units per second per frame) and the
    // factor a runner applies to it.
    static constexpr float kMaxGravity = 1e6f;
};

}  // namespace lapout
