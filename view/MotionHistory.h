#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"

namespace lapout {

class GameObject;
class World;

// The world positions of every object after the last two logic frames, so
// that a rendered frame between them can show each object part of the way
// from one to the other. An object seen for the first time, or one that
// jumped further than anything runs in a frame (a respawn, a teleport), is
// shown where it is now.
class MotionHistory {
  public:
    static constexpr float kMaxBlendDistance = 3.0f;

    // Call after each logic frame.
    void Capture(const World& world);
    void Clear();
    // Where to draw `object` at `alpha` (0: the frame before the last, 1: the last).
    Vec3 Position(const GameObject& object, float alpha) const;

    static std::uint64_t Key(const GameObject& object);

  private:
    std::unordered_map<std::uint64_t, Vec3> previous_;
    std::unordered_map<std::uint64_t, Vec3> current_;
};

}  // namespace lapout
