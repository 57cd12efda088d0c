#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Assets.h"

namespace lapout {

class AudioSource;

// The countdown's sounds, played on the steps the scene's animation asks for.
class CounSounds : public Component {
  public:
    const SoundClip* ready = nullptr;
    const SoundClip* go = nullptr;

    void OnCreate() override;

    // Steps below 4 (zero and negative ones too) play `ready`; 4 and up play `go`.
    void PlaySound(std::int32_t step);

  private:
    Ref<AudioSource> audioSource;
};

}  // namespace lapout
