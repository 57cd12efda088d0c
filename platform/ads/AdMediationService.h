#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdPacing.h"
#include "platform/ads/AdServiceSettings.h"
#include "platform/ads/AdServiceState.h"
#include "platform/ads/AdTypes.h"

namespace lapout {

class Log;
class PreferenceStore;
class Trace;

// A local ad-mediation service with simulated ad networks. It runs on game
// time: the frame loop calls Update once per frame, ads become ready a load
// delay after initialisation and after each show, and closed-callbacks are
// delivered from inside Update, never from inside the call that showed the ad.
// Nothing here ever blocks or waits for an ad.
//
// Pacing is the service's own business, as with a real mediation SDK: the
// game asks at every opportunity, and the service answers "not ready" while
// its frequency caps (AdPacing) hold the next ad back. An interstitial it
// accepts appears a short while later, at the break after the moment that
// asked for it, and the banner steps aside while a full-screen ad is up.
//
// The consent answer lives in the preference store under "UserConsent"
// (1 granted, 2 refused); an answer is recorded exactly when the key exists.
class AdMediationService {
  public:
    static constexpr const char* kConsentKey = "UserConsent";

    using InterstitialClosed = std::function<void(const std::string& advertiser)>;
    using RewardedClosed = std::function<void(bool completed, const std::string& advertiser)>;

    AdMediationService(PreferenceStore& store, Log& log, Trace* trace = nullptr,
                       AdServiceSettings settings = {});
    AdMediationService(const AdMediationService&) = delete;
    AdMediationService& operator=(const AdMediationService&) = delete;

    // The one instance of the run, which every call site fetches at the moment
    // of its call. The program installs it at start-up; Shared() before that is
    // a wiring fault and throws std::logic_error.
    static AdMediationService& Shared();
    static bool HasShared();
    static AdMediationService& InstallShared(std::unique_ptr<AdMediationService> service);
    static void ResetShared();

    // The first call starts the service with the consent answer recorded at
    // that moment (personalised ads only when it is "granted"); later calls do
    // nothing.
    void Initialise();
    // Shows the banner for this position and size once it is loaded. Asking for
    // the banner already held shows it again without loading another; asking
    // for another position or size replaces it. Nothing before initialisation.
    void ShowBanner(BannerPosition position, BannerSize size);
    // Show a full-screen ad when one is ready (loaded, allowed by the pacing,
    // and no other one on screen or waiting); otherwise nothing happens and
    // the callback is never called. Return at once. An interstitial appears
    // interstitialPresentDelay seconds later, a rewarded video at once.
    void ShowInterstitial(InterstitialClosed onClosed);
    void ShowRewardedVideo(RewardedClosed onClosed);
    // What a watched rewarded video gives; its intro names it.
    void SetRewardOffer(RewardOffer offer);
    const std::string& OfferedReward() const { return offer_.reward; }
    // The player's answer to the intro on screen: true watches the video,
    // false drops it. False when no intro is up.
    bool AnswerIntro(bool watch);
    // Replaces the settings' introAutoAnswer for the rest of the run.
    void SetIntroAutoAnswer(std::optional<bool> answer) { settings_.introAutoAnswer = answer; }
    // The player has left the screen that asked for an ad (a scene load): an
    // interstitial still behind its notice, or an intro not answered, is
    // dropped, so that no ad lands in what the player went on to.
    void PlayerLeft();
    // Writes the answer to the store; a running service applies it at once.
    void RecordConsent(bool granted);
    bool ConsentRecorded() const;

    // Advances the service to `gameTime` (seconds since the run began, never
    // decreasing): finishes loads, closes ads whose time is up when autoClose is
    // on, and calls the callbacks of every ad closed since the last Update.
    void Update(float gameTime);

    // For a frontend.
    bool Initialised() const { return initialised_; }
    bool Personalised() const { return personalised_; }
    // The banner is hidden while a full-screen ad is up, and back after it.
    bool BannerVisible() const;
    std::optional<ShownBanner> CurrentBanner() const;
    std::optional<ShownAd> CurrentFullScreenAd() const;
    // The notice of an interstitial about to start, and the intro of a
    // rewarded video; each covers the game as the ad itself does.
    std::optional<AdNotice> CurrentNotice() const;
    std::optional<RewardIntro> CurrentIntro() const;
    // Whether the game is covered by anything full-screen of the service's.
    bool CoversGame() const;
    // The player closed the full-screen ad; its callback comes with the next
    // Update. `watchedToEnd` is the rewarded video's completed flag. False,
    // and the ad stays, before it may be closed (ShownAd::closableAt).
    bool CloseFullScreenAd(bool watchedToEnd);
    // Whether a request for `kind` now would show an ad.
    bool Ready(AdKind kind) const;
    // An accepted interstitial not yet on screen.
    bool AdWaiting() const { return waiting_.has_value(); }
    // How many banners have been loaded: a re-shown banner is not a new load.
    int BannerLoads() const { return bannerLoads_; }
    const AdServiceSettings& Settings() const { return settings_; }

    // Where the service stands, for a replay to start a race from.
    AdServiceState Snapshot() const;
    // Puts the service where `state` says, emitting nothing: that state was
    // there before the race. A callback cannot be kept in a file, so the ads
    // still due in `state` report their close through the callbacks given.
    void Restore(const AdServiceState& state, InterstitialClosed onInterstitialClosed,
                 RewardedClosed onRewardedClosed);

  private:
    using FullScreenLoader = AdServiceState::Loader;
    using BannerSlot = AdServiceState::Banner;
    struct OnScreen : AdServiceState::Ad {
        InterstitialClosed onInterstitialClosed;
        RewardedClosed onRewardedClosed;
    };
    struct Closed {
        OnScreen ad;
        bool completed = false;
    };

    FullScreenLoader& Loader(AdKind kind) {
        return kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    }
    const FullScreenLoader& Loader(AdKind kind) const {
        return kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    }
    // Puts `ad` on screen when its kind is ready; false when nothing was shown.
    bool ShowFullScreen(OnScreen ad);
    // Puts the waiting ad on screen once its time has come.
    void PresentWaiting();
    void StartLoading(FullScreenLoader& loader);
    float Duration(AdKind kind) const;
    void CloseCurrent(bool completed);
    void ValidateSettings();

    PreferenceStore& store_;
    Log& log_;
    Trace* trace_;
    AdServiceSettings settings_;

    float now_ = 0.0f;
    bool initialised_ = false;
    bool personalised_ = false;
    FullScreenLoader interstitial_;
    FullScreenLoader rewarded_;
    BannerSlot banner_;
    unsigned bannersServed_ = 0;
    int bannerLoads_ = 0;
    AdPacing pacing_;
    std::optional<OnScreen> waiting_;  // accepted, shown at its shownAt
    std::optional<OnScreen> onScreen_;
    std::vector<Closed> closed_;
    RewardOffer offer_;
};

}  // namespace lapout
