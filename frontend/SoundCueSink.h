#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace lapout {

// Where the frontend's own sounds go (see SoundCues): one-shot cues, loops
// under a key, and the music. The desktop's mixer and the web page's Web
// Audio graph both take them, so both frontends cue the same sounds.
class SoundCueSink {
  public:
    virtual ~SoundCueSink() = default;

    // A one-shot (`clip` is a path under the assets folder), placed on the
    // stage like a runner's sound; `own` is the player's own runner.
    virtual void PlayCue(const std::string& clip, Vec3 where, bool own) = 0;
    // A loop under `key` until StopLoop(key); starting it again does nothing.
    virtual void StartLoop(std::uint64_t key, const std::string& clip, Vec3 where, bool own) = 0;
    virtual void StopLoop(std::uint64_t key) = 0;
    virtual void StopLoops() = 0;
    // Crossfades to the music loop `clip`; an empty path fades the music out.
    virtual void SetMusic(const std::string& clip) = 0;
};

}  // namespace lapout
