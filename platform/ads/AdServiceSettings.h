#pragma once

#include <string>
#include <vector>

namespace lapout {

// How the local ad service behaves. The defaults suit a real run; tests pick
// their own to make readiness and closing times exact.
struct AdServiceSettings {
    // Game seconds from initialisation, and from each show, until the next ad
    // of that kind (and a newly requested banner) is ready.
    float loadDelay = 2.0f;
    // Full lengths of the full-screen ads, in game seconds.
    float interstitialDuration = 5.0f;
    float rewardedDuration = 15.0f;
    // Headless viewers: whether a rewarded video is watched to the end, and if
    // not, after how many game seconds it is closed.
    bool rewardedCompletes = true;
    float rewardedSkipAfter = 3.0f;
    // When true, full-screen ads close by themselves at the end of their time.
    // A windowed frontend turns this off and lets the player close them.
    bool autoClose = true;
    // The simulated ad networks; their names are the advertisers the
    // closed-callbacks receive. They serve in turn.
    std::vector<std::string> networks = {"LocalNetA", "LocalNetB"};
};

}  // namespace lapout
