#pragma once

#include <string>

namespace lapout {

class World;

// How the ghost of the best win leaves the screen, and what its tag says.
// While the live race runs the ghost is fully there; once the race is
// decided (a winner, or the player out) it fades out over kSeconds.
class GhostFade {
  public:
    static constexpr float kSeconds = 0.8f;

    static bool RaceDecided(const World& live);
    // The ghost's strength `sinceDecided` game seconds after the race was
    // decided (negative: not yet).
    static float Opacity(float sinceDecided);
    // "Best 0:52.3": the race the ghost stands for, in minutes and seconds.
    static std::string Tag(double seconds);
};

}  // namespace lapout
