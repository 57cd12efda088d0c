#pragma once

#include <string>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

// The game's facade over the ad-mediation service. Its object survives
// scene loads; the last one created is reached through `instance`.
class ServicesManager : public Component {
  public:
    // The last facade created; reads as absent once its object is gone.
    static Ref<ServicesManager> instance;

    void OnCreate() override;
    void OnFirstFrame() override;
    // A facade that goes away stops being `instance`, so the handle never
    // outlives the world that made it.
    void OnDetach() override;

    // Return at once; the service shows the ad when it has one ready.
    void ShowInterstitial();
    void ShowRewardedVideoAd();

    // What the service calls when an ad this facade asked for has closed. The
    // service keeps them past scene loads and past this facade; they log only
    // while the facade is still there.
    AdMediationService::InterstitialClosed InterstitialClosedCallback();
    AdMediationService::RewardedClosed RewardedClosedCallback();

  private:
    void OnInterstitialClosed(const std::string& advertiser);
    void OnRewardedClosed(bool completed, const std::string& advertiser);
};

}  // namespace lapout
