#pragma once

#include <string>

namespace lapout {

class AdMediationService;

// The two screens of the ad service around its full-screen ads, drawn
// opaque over the whole window so that nothing of the game shows or takes
// a click: the "Ad in 2…" notice before an interstitial, and the intro
// that names a rewarded video's reward, with "Watch" and "No thanks" the
// same size side by side.
class AdBreakScreens {
  public:
    // Draws whichever is up; true when one was.
    static bool Draw(AdMediationService& ads, float windowWidth, float windowHeight, float scale);
    // A click on the intro's answer by its label; false when no such answer shows.
    static bool Press(AdMediationService& ads, const std::string& label);
    static bool TextShown(AdMediationService& ads, const std::string& text);
};

}  // namespace lapout
