#pragma once

#include <cstdint>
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

    void SetVolume(float v);
    float Volume() const { return volume; }
    void PlayOneShot(const SoundClip* clip);

    const std::vector<Play>& Plays() const { return plays_; }
    // Every play from `first` on; the frontend keeps its own cursor.
    std::size_t PlayCount() const { return plays_.size(); }

private:
    std::vector<Play> plays_;
};

}  // namespace lapout
