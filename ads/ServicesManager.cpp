#include "ads/ServicesManager.h"

#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

Ref<ServicesManager> ServicesManager::instance;

void ServicesManager::OnCreate() {
    instance = Ref<ServicesManager>(this);
}

void ServicesManager::OnFirstFrame() {
    // A closed-callback for an ad asked for just before a scene load must
    // still find the facade after it.
    world().DontDestroyOnLoad(gameObject());
}

void ServicesManager::OnDetach() {
    if (instance == Ref<ServicesManager>(this)) instance = Ref<ServicesManager>();
}

void ServicesManager::ShowInterstitial() {
    World& w = world();
    AdMediationService* ads = w.services().ads;
    if (w.trace().Enabled())
        w.trace().Emit("ad_request", {{"kind", "interstitial"}, {"service", ads != nullptr}});
    if (ads == nullptr) return;
    ads->ShowInterstitial(InterstitialClosedCallback());
}

void ServicesManager::ShowRewardedVideoAd() {
    World& w = world();
    AdMediationService* ads = w.services().ads;
    if (w.trace().Enabled())
        w.trace().Emit("ad_request", {{"kind", "rewarded"}, {"service", ads != nullptr}});
    if (ads == nullptr) return;
    ads->ShowRewardedVideo(RewardedClosedCallback());
}

AdMediationService::InterstitialClosed ServicesManager::InterstitialClosedCallback() {
    // The handle tells whether there is still a facade to log through.
    return [self = Ref<ServicesManager>(this)](const std::string& advertiser) {
        if (ServicesManager* facade = self.Get()) facade->OnInterstitialClosed(advertiser);
    };
}

AdMediationService::RewardedClosed ServicesManager::RewardedClosedCallback() {
    return [self = Ref<ServicesManager>(this)](bool completed, const std::string& advertiser) {
        if (ServicesManager* facade = self.Get()) facade->OnRewardedClosed(completed, advertiser);
    };
}

void ServicesManager::OnInterstitialClosed(const std::string& advertiser) {
    // Logged only: the game never pauses for an ad, so there is nothing to resume.
    world().log().Info("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

void ServicesManager::OnRewardedClosed(bool completed, const std::string& advertiser) {
    // A watched video grants nothing; the line is the whole effect.
    world().log().Info("Closed rewarded from: " + advertiser + " -> Completed " +
                       (completed ? "True" : "False"));
}

}  // namespace lapout
