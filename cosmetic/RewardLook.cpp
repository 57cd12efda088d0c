#include "cosmetic/RewardLook.h"

#include "menu/MenuPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

std::string RewardLook::Offer() {
    return "Race your next " + std::to_string(kRacesGranted) + " races in gold";
}

void RewardLook::Grant(PreferenceStore& store) {
    store.SetInt(kRacesKey, kRacesGranted);
}

void RewardLook::OnCreate() {
    const std::int32_t owed = ReadPrefInt(world(), kRacesKey, 0);
    if (owed <= 0 || look == nullptr) return;
    // It draws nothing at random and moves nothing: the look changes no
    // race, so a replay of this race runs as it ran.
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>())
        renderer->SetMaterial(look);
    worn_ = true;
    racesLeft_ = owed - 1;
    if (PreferenceStore* store = world().preferences()) store->SetInt(kRacesKey, racesLeft_);
    if (world().trace().Enabled())
        world().trace().Emit("reward_look", {{"runner", gameObject().Name()},
                                             {"look", look->path},
                                             {"races_left", racesLeft_}});
}

}  // namespace lapout
