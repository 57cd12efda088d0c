/*
 * Derives the bar and the label from the ad's times, and checks the service's current ad again
 * when close is pressed.
 */
#include "frontend/AdClose.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdTypes.h"

namespace lapout {

float AdClose::Progress(const ShownAd& ad) {
    // An ad without a duration shows a full bar and avoids dividing by zero.
    return ad.duration > 0.0f ? std::clamp(ad.elapsed / ad.duration, 0.0f, 1.0f) : 1.0f;
}

std::string AdClose::Label(const ShownAd& ad) {
    if (!ad.Closable()) {
        // Closable at 5 with 2.3 elapsed leaves 2.7, shown as 3.
        const int seconds = static_cast<int>(std::ceil(ad.closableAt - ad.elapsed));
        return "Close in " + std::to_string(std::max(seconds, 1));
    }
    if (ad.kind == AdKind::Rewarded && !ad.Finished()) return "Skip";
    return "Close";
}

bool AdClose::Press(AdMediationService& ads) {
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad || !ad->Closable()) return false;
    return ads.CloseFullScreenAd(ad->kind == AdKind::Rewarded && ad->Finished());
}

}  // namespace lapout
