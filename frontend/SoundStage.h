#pragma once

#include "platform/core/Math.h"

namespace lapout {

class World;

// How loud and where a sound is: gain 0..1, pan -1 (left) to 1 (right).
struct Placement {
    float gain = 1.0f;
    float pan = 0.0f;
};

// Where the listener stands: at what the camera follows. The player's own
// runner is heard in full and in the middle; every other runner is quieter
// and off to its side, so a field of twelve jumping at once neither drowns
// the player's own jumps nor clips the mix.
class SoundStage {
  public:
    // Units at which another runner's sound is at half its near level.
    static constexpr float kHalfGainDistance = 9.0f;
    // Another runner right beside the player, relative to the player's own.
    static constexpr float kOthersNearGain = 0.55f;
    // Units of horizontal offset that pan a sound fully to one side.
    static constexpr float kFullPanDistance = 14.0f;

    void Follow(const World& world);
    void SetListener(Vec3 at) { listener_ = at; }
    Placement Place(Vec3 source, bool own) const;

  private:
    Vec3 listener_;
};

}  // namespace lapout
