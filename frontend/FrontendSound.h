#pragma once

#include "frontend/SoundCueSink.h"
#include "frontend/VolumeSettings.h"

namespace lapout {

class World;

// A frontend's sound output as the play session drives it: the frontend's
// own cues (SoundCueSink), the world's emitters followed every drawn frame,
// the player's levels, and the stop while paused or under an ad. The
// desktop's mixer and the web page's Web Audio graph both are one.
class FrontendSound : public SoundCueSink {
  public:
    // Once per drawn frame, after the logic frames: the emitters' plays.
    virtual void Update(const World& world) = 0;
    virtual void SetLevels(const VolumeSettings& levels) = 0;
    // Paused, every sound holds where it is and nothing new starts.
    virtual void Pause(bool paused) = 0;
};

}  // namespace lapout
