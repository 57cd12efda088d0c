/*
 * Builds the wording around ads from the notice, intro or shown ad passed in, keeping no state. An
 * empty reward name selects a general wording.
 */
#include "frontend/AdBreakText.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdTypes.h"

namespace lapout {

namespace {

// Changes ASCII capitals only; any other first byte stays as it is.
std::string LowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

std::string AdBreakText::Notice(const AdNotice& notice) {
    // Rounds up, so 1.2 seconds left reads 2.
    const int seconds = std::max(1, static_cast<int>(std::ceil(notice.secondsLeft)));
    return "Ad in " + std::to_string(seconds) + "\u2026";
}

std::string AdBreakText::IntroTitle(const RewardIntro& intro) {
    return intro.reward.empty() ? std::string("Watch a short video?") : intro.reward + "?";
}

std::string AdBreakText::IntroDetail(const RewardIntro& intro) {
    return std::string("Watch a short ") + (intro.test ? "test " : "") +
           "video to the end to get it. No thanks starts the race now.";
}

std::string AdBreakText::RewardLine(const ShownAd& ad, const std::string& reward) {
    if (reward.empty()) return ad.Finished() ? "Watched." : "Watch to the end.";
    // The reward opens its own sentence once earned but ends one before: "Double coins" becomes
    // "Watch to the end to double coins."
    return ad.Finished() ? "Reward earned! " + reward + "."
                         : "Watch to the end to " + LowerFirst(reward) + ".";
}

}  // namespace lapout
