#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Assets.h"

namespace lapout {

class AudioSource;

// A runner's jump and landing sounds and the burst it leaves behind when it
// is eliminated, coloured with its own body material.
class CharacterEffects : public Component {
  public:
    // Tunables (scene data). The burst's copy carries a DeathExplosion and a
    // renderer on its root.
    const TemplateAsset* deathExplosion = nullptr;
    std::vector<const SoundClip*> landing;
    std::vector<const SoundClip*> jumps;

    void OnCreate() override;

    // One random landing sound at full volume.
    void Landing();
    // One random jump sound at half volume (jumps and launches).
    void Jump();
    // Leaves the burst at the runner's position, outliving the runner.
    void Death();
    // Called by animation events of the runner's steps; accepted and ignored.
    void StepEffect(std::int32_t step);

    // The material the burst will take: the runner's first renderer's, as it
    // was when this component was created.
    const Material* BodyMaterial() const { return bodyMaterial; }

  private:
    void PlayRandom(const std::vector<const SoundClip*>& clips, float volume);

    const Material* bodyMaterial = nullptr;
    Ref<AudioSource> audioSource;
};

}  // namespace lapout
