/*
 * Clamps an emitter's volume and records its one-shot plays, which also go to the trace when it is
 * enabled.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::OnCreate() {
    SetVolume(volume);
}

void AudioSource::PlayOneShot(const SoundClip* clip) {
    if (clip == nullptr) return;
    // The volume is copied, so a later SetVolume leaves recorded plays unchanged.
    plays_.push_back({clip, volume, world().Time()});
    Trace& trace = world().trace();
    if (trace.Enabled()) {
        trace.Emit("sound",
                   {{"object", gameObject().Name()}, {"clip", clip->name}, {"volume", volume}});
    }
}

}  // namespace lapout
