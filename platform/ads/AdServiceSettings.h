#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdPacing.h"

namespace lapout {

// How the local ad service behaves. The defaults suit a real run; tests pick
// their own to make readiness, pacing and closing times exact.
struct AdServiceSettings {
    // Game seconds from initialisation, and from each show, until the next ad
    // of that kind (and a newly requested banner) is loaded.
    float loadDelay = 2.0f;
    // Full lengths of the full-screen ads, in game seconds. The simulated ads
    // are short: they stand in for real ones and only need to be seen.
    float interstitialDuration = 5.0f;
    float rewardedDuration = 5.0f;
    // Game seconds after a full-screen ad appears before the player may close
    // it; a rewarded video closed before its end grants no reward.
    float closableAfter = 2.0f;
    // Game seconds between an interstitial request that the service accepts
    // and the ad appearing. The game asks at the moment a match is decided;
    // for these seconds an "Ad in 2..." notice covers the game at once, so
    // that the player stops tapping and no tap lands on the ad, and the
    // result comes into view only when the ad has closed: the player never
    // sees a result that an ad then covers.
    float interstitialPresentDelay = 2.0f;
    // A rewarded video starts only after the player has accepted an intro
    // that names the reward. A viewer that cannot answer (a headless run)
    // gives this answer at once, in the call that asked for the video; none
    // leaves the intro up until AnswerIntro.
    std::optional<bool> introAutoAnswer = true;
    // Headless viewers: whether a rewarded video is watched to the end, and if
    // not, after how many game seconds it is closed.
    bool rewardedCompletes = true;
    float rewardedSkipAfter = 3.0f;
    // When true, full-screen ads close by themselves at the end of their time.
    // A windowed frontend turns this off and lets the player close them.
    bool autoClose = true;
    // How often full-screen ads may show at all.
    AdPacing::Settings pacing;
    // The simulated ad networks; their names are the advertisers the
    // closed-callbacks receive. They serve in turn.
    std::vector<std::string> networks = {"LocalNetA", "LocalNetB"};
};

}  // namespace lapout
