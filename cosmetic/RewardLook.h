#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"

namespace lapout {

class PreferenceStore;

// The reward of a watched rewarded video: the player's runner races in a
// look of its own for the next few races. The races still owed are kept with
// the saved progress, so the reward outlives the run that earned it; each
// race that begins with some owed uses one up.
class RewardLook : public Component {
  public:
    static constexpr const char* kRacesKey = "Reward Look Races";
    static constexpr std::int32_t kRacesGranted = 3;

    // The look the reward puts on the runner (scene data).
    const Material* look = nullptr;

    // What the rewarded video's intro says watching gives.
    static std::string Offer();
    // A video was watched to its end: the next kRacesGranted races are owed,
    // however many were left.
    static void Grant(PreferenceStore& store);

    void OnCreate() override;

    // Whether this runner wears the look in this race.
    bool Worn() const { return worn_; }
    // Races still owed after this one.
    std::int32_t RacesLeft() const { return racesLeft_; }

  private:
    bool worn_ = false;
    std::int32_t racesLeft_ = 0;
};

}  // namespace lapout
