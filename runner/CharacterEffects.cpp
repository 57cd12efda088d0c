#include "runner/CharacterEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "runner/DeathExplosion.h"

namespace lapout {

namespace {

constexpr float kLandingVolume = 1.0f;
constexpr float kJumpVolume = 0.5f;

}  // namespace

void CharacterEffects::OnCreate() {
    GameObject& self = gameObject();
    // Read once: a skin put on later does not reach the burst.
    if (const MeshRenderer* body = self.GetComponentInChildren<MeshRenderer>())
        bodyMaterial = body->GetMaterial();
    audioSource = self.GetComponent<AudioSource>();
}

void CharacterEffects::Landing() {
    PlayRandom(landing, kLandingVolume);
}

void CharacterEffects::Jump() {
    PlayRandom(jumps, kJumpVolume);
}

void CharacterEffects::PlayRandom(const std::vector<const SoundClip*>& clips, float volume) {
    // A runner without clips of a kind stays silent for it; its movement goes on.
    if (clips.empty()) return;
    const std::int32_t pick = world().random().Range(0, static_cast<std::int32_t>(clips.size()));
    audioSource->SetVolume(volume);
    audioSource->PlayOneShot(clips[static_cast<std::size_t>(pick)]);
}

void CharacterEffects::Death() {
    GameObject& self = gameObject();
    const Vec3 where = self.Position();
    World& w = world();
    if (w.trace().Enabled()) {
        w.trace().Emit("death",
                       {{"runner", self.Name()}, {"position", {where.x, where.y, where.z}}});
    }
    if (deathExplosion == nullptr) return;
    // A root object of its own, so that it stays when the runner goes.
    GameObject& burst = w.Instantiate(*deathExplosion, where, 0.0f);
    if (DeathExplosion* explosion = burst.GetComponent<DeathExplosion>())
        explosion->SetUp(bodyMaterial);
}

void CharacterEffects::StepEffect(std::int32_t /*step*/) {}

}  // namespace lapout
