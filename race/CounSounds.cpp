/*
 * Plays one of two countdown clips through the AudioSource found on the same object at creation;
 * if the source or the chosen clip is absent, the step is silent.
 */
#include "race/CounSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace lapout {

namespace {
constexpr std::int32_t kGoStep = 4;
}

void CounSounds::OnCreate() {
    audioSource = gameObject().GetComponent<AudioSource>();
}

void CounSounds::PlaySound(std::int32_t step) {
    AudioSource* source = audioSource.Get();
    const SoundClip* clip = step < kGoStep ? ready : go;
    if (source == nullptr || clip == nullptr) return;
    source->PlayOneShot(clip);
}

}  // namespace lapout
