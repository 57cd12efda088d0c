#pragma once

#include <string>

namespace lapout {

class AdMediationService;

// The ad service's output in the window: the banner as a strip at the
// bottom while the service shows one, and the full-screen ads as overlays
// that the player closes once the service allows it (the rewarded video
// with an early close that forgoes the reward). Simulated ads say so.
class AdOverlay {
  public:
    // Canvas-independent heights, in window pixels at 720 lines.
    static constexpr float kBannerHeight = 56.0f;

    // Draws whatever the service shows now. Returns true while a full-screen
    // ad covers the game.
    static bool Draw(AdMediationService& ads, float windowWidth, float windowHeight, float scale);
    // The player's close, from a click or a script: `label` is what the
    // close control reads ("Close" or "Skip"). False when no such control
    // shows, as in the first seconds of an ad.
    static bool Press(AdMediationService& ads, const std::string& label);
    static std::string CloseLabel(AdMediationService& ads);
};

}  // namespace lapout
