#pragma once

#include <string>

namespace lapout {

class AdMediationService;
struct ShownAd;

// What a full-screen ad's progress bar and close control show, and what the
// close does, the same in the window and on the page.
class AdClose {
  public:
    // How far the ad has played, 0 to 1.
    static float Progress(const ShownAd& ad);
    // "Close in N" (whole seconds, at least 1) until the service allows a
    // close: said rather than hidden, so the player knows one is coming.
    // Then "Skip" on a rewarded video not yet finished, which forgoes the
    // reward, and "Close" on anything else.
    static std::string Label(const ShownAd& ad);
    // Closes the ad on screen when the player may; a rewarded video counts
    // as watched only when it has played to its end. False when there is
    // nothing to close yet.
    static bool Press(AdMediationService& ads);
};

}  // namespace lapout
