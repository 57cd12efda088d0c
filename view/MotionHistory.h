#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"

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
    static std::uint64_t Key(ObjectId id) {
        return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
    }

    // A correction of an online race moved the object by `drawnMinusTrue`
    // since the last Capture (what was drawn was a wrong prediction). It is
    // drawn where it was and slides over to where it is: the difference
    // fades to a twentieth over kCorrectionSeconds, frame by frame. Call
    // before the Capture of the frame that follows the correction.
    static constexpr float kCorrectionSeconds = 0.12f;
    void Correct(std::uint64_t key, Vec3 drawnMinusTrue);

  private:
    std::unordered_map<std::uint64_t, Vec3> previous_;
    std::unordered_map<std::uint64_t, Vec3> current_;
    std::unordered_map<std::uint64_t, Vec3> offsets_;  // drawn minus true, fading
};

}  // namespace lapout
