#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"

namespace lapout {

// A sound emitter. The volume (0 to 1) is a setting of the emitter: it stays
// until set again. A clip played once sounds over whatever already plays.
// Headless, every play is recorded with its clip and volume (and traced); the
// desktop frontend drains the plays it has not yet started.
class AudioSource : public Component {
  public:
    struct Play {
        const SoundClip* clip = nullptr;
        float volume = 1.0f;
        float time = 0.0f;  // game time of the play
    };

    float volume = 1.0f;
    // What kind of sound this emitter makes, for the frontend's volume groups:
    // "effects" or "ambience".
    std::string group = "effects";

    // Clamped to 0..1; a volume read from a scene file is clamped at creation.
    void SetVolume(float v);
    float Volume() const { return volume; }
    // Records {clip, volume, time} and traces "sound"; a null clip plays nothing.
    void PlayOneShot(const SoundClip* clip);

    void OnCreate() override;

    const std::vector<Play>& Plays() const { return plays_; }
    // How many plays so far; the frontend keeps its own cursor into Plays().
    std::size_t PlayCount() const { return plays_.size(); }

  private:
    std::vector<Play> plays_;
};

}  // namespace lapout
