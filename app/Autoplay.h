#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class CharacterMovement;

// Plays the human runner's jumps for a headless run: at every jump trigger it
// rolls exactly as a computer runner does (one draw of 0..99 from the world's
// generator, a jump when the trigger's chance is at least the roll, then a
// full budget), so an autoplayed race is as deterministic as any other.
// It lives in the app, not in the game: the game's human runner only jumps
// when the player asks.
class Autoplay : public Component {
  public:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    // Puts an Autoplay on the scene's human runner (tagged "Player") unless it
    // already has one. Returns false when the scene has no human runner.
    static bool AttachToHumanRunner(World& world);

  private:
    Ref<CharacterMovement> movement_;
};

}  // namespace lapout
