#pragma once

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lapout {

// Plays the screen fade and loads a scene once the fade has covered it:
// either the scene a button names or a random level the player has opened.
class UI_Transition : public Component {
  public:
    // How long the fade takes to cover the screen before the load.
    static constexpr float kFadeSeconds = 0.66f;

    Ref<Animator> anim;  // carries the "Fade" trigger
    // Highest build index LoadRandomLevel may pick; must be a level of the build.
    std::int32_t lastLevel = 10;

    void LoadLevel(std::int32_t sceneIndex);
    // Asks the ad facade for a rewarded video first, then fades to a level in
    // 1 to min("Next Level", lastLevel). Nothing waits for the video.
    void LoadRandomLevel();

  private:
    void StartFade();
    // Holds only the index it loads, so a second fade started meanwhile runs
    // its own routine; whichever finishes first replaces the scene.
    Routine LoadAfterFade(std::int32_t sceneIndex);
};

}  // namespace lapout
