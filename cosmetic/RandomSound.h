#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Assets.h"

namespace lapout {

class AudioSource;

// Plays one clip drawn from its list, once, as the scene is created. The
// emitter's volume is left as the scene set it.
class RandomSound : public Component {
  public:
    std::vector<const SoundClip*> clips;

    void OnCreate() override;

  private:
    Ref<AudioSource> audioSource;
};

}  // namespace lapout
