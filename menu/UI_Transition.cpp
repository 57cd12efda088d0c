/*
 * Triggers the fade, then starts a routine that waits kFadeSeconds and loads the scene, so callers
 * return before the load.
 */
#include "menu/UI_Transition.h"

#include "ads/ServicesManager.h"
#include "menu/LevelChoice.h"
#include "platform/core/World.h"

namespace lapout {

void UI_Transition::LoadLevel(std::int32_t sceneIndex) {
    if (world().trace().Enabled()) world().trace().Emit("fade", {{"scene", sceneIndex}});
    StartFade();
    StartRoutine(LoadAfterFade(sceneIndex));
}

void UI_Transition::LoadRandomLevel() {
    // Without a ServicesManager the fade goes ahead with no ad.
    if (ServicesManager* ads = ServicesManager::instance.Get()) ads->ShowRewardedVideoAd();
    StartFade();
    // Drawn before the wait, so the traced level is the one loaded.
    const std::int32_t level = ChooseRandomLevel(world(), lastLevel);
    if (world().trace().Enabled())
        world().trace().Emit("fade", {{"scene", "random"}, {"level", level}});
    StartRoutine(LoadAfterFade(level));
}

void UI_Transition::StartFade() {
    // Without an animator the load still follows after the wait.
    if (Animator* a = anim.Get()) a->SetTrigger("Fade");
}

Routine UI_Transition::LoadAfterFade(std::int32_t sceneIndex) {
    co_await WaitSeconds{kFadeSeconds};
    if (world().trace().Enabled()) world().trace().Emit("load_after_fade", {{"scene", sceneIndex}});
    world().LoadScene(sceneIndex);
}

}  // namespace lapout
