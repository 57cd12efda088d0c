#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace lapout {

class World;

// What a player would notice happen to the runners in the last logic frame,
// read from scene state alone: the frontend's particles and sound cues react
// to these, and the game logic knows nothing of them.
struct RaceEvent {
    enum class Kind {
        Jump,        // a jump off the ground
        DoubleJump,  // a jump in the air
        WallJump,    // a jump off a wall, which turns the runner
        Land,
        SlideStart,  // started sliding down a wall
        SlideEnd,    // stopped sliding (landed, jumped off, or gone)
        Launch,      // thrown up by a launch pad
        Eliminated,  // a death burst appeared
        Won,         // started the win dance
    };
    Kind kind = Kind::Jump;
    std::uint64_t object = 0;  // the runner's object, or the burst's for Eliminated
    Vec3 position;
    bool player = false;     // the human runner ("Player" tag); for Eliminated, whether it was out
    float fallSpeed = 0.0f;  // Land: units per second the runner was falling
};

class RaceEvents {
  public:
    // Call after each logic frame; the result is valid until the next call.
    // The first call after a scene load reports nothing: there is no frame
    // before it to compare with.
    const std::vector<RaceEvent>& Capture(const World& world);
    const std::vector<RaceEvent>& Last() const { return events_; }

  private:
    struct Seen {
        Vec3 position;
        Vec3 velocity;
        bool grounded = false;
        bool sliding = false;
        bool launchDue = false;
        bool movingRight = false;
        bool dancing = false;
        bool player = false;
    };

    std::uint64_t sceneLoads_ = ~std::uint64_t{0};
    std::unordered_map<std::uint64_t, Seen> runners_;
    std::unordered_map<std::uint64_t, bool> bursts_;
    std::vector<RaceEvent> events_;
};

}  // namespace lapout
