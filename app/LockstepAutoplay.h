#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "platform/core/Component.h"

namespace lapout {

// Plays this machine's runner in an online race for a headless client: at
// every jump trigger it rolls 0..99 against the trigger's chance, as a
// computer runner would, and on a jump it presses through the lockstep like
// a player. It rolls with a generator of its own, never the world's: only
// this machine has it, and a draw from the race's generator would put this
// machine out of step with the others.
class LockstepAutoplay : public Component {
  public:
    using Press = std::function<void()>;

    LockstepAutoplay(std::uint64_t seed, Press press) : random_(seed), press_(std::move(press)) {}

    void OnTriggerEnter(Collider& other) override;

  private:
    std::mt19937_64 random_;
    Press press_;
};

}  // namespace lapout
