/*
 * Runs an ad service on the game clock: a load is a due time, advertisers are taken in turn from
 * the settings, and what is visible is state that callers read. A full-screen request that passes
 * the checks becomes the waiting ad, moves on screen through PresentWaiting, and joins a closed
 * list when it ends. Update advances the clock and calls the game back from that list, so it has
 * to run regularly. Initialise must come before a request can succeed, and InstallShared before
 * Shared.
 */
#include "platform/ads/AdMediationService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/memory/ArenaPause.h"
#include "platform/memory/ArenaScope.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

// These numbers are written to the preference store, so changing them would change the meaning of
// answers already saved.
constexpr std::int32_t kConsentGranted = 1;
constexpr std::int32_t kConsentRefused = 2;

// A static inside a function is built on first use, so callers don't depend on the order in which
// globals are initialised.
std::unique_ptr<AdMediationService>& SharedSlot() {
    static std::unique_ptr<AdMediationService> slot;
    return slot;
}

// Zero is allowed; NaN and infinity are not, since the due times are computed and compared with
// these values.
bool UsableSeconds(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

}  // namespace

AdMediationService::AdMediationService(PreferenceStore& store, Log& log, Trace* trace,
                                       AdServiceSettings settings)
    : store_(store), log_(log), trace_(trace), settings_(std::move(settings)) {
    ValidateSettings();
}

void AdMediationService::ValidateSettings() {
    const AdServiceSettings defaults;
    struct Field {
        const char* name;
        float& value;
        float fallback;
    };
    // Each Field is a copy, but its value member is a reference into settings_, so the fallback
    // assigned below lands in the settings themselves.
    for (Field f :
         {Field{"loadDelay", settings_.loadDelay, defaults.loadDelay},
          Field{"interstitialDuration", settings_.interstitialDuration,
                defaults.interstitialDuration},
          Field{"rewardedDuration", settings_.rewardedDuration, defaults.rewardedDuration},
          Field{"rewardedSkipAfter", settings_.rewardedSkipAfter, defaults.rewardedSkipAfter}}) {
        if (UsableSeconds(f.value)) continue;
        log_.Info(std::string("Ad service setting ") + f.name +
                  " must be a non-negative number of seconds; using " + std::to_string(f.fallback) +
                  ".");
        f.value = f.fallback;
    }
    for (Field f :
         {Field{"closableAfter", settings_.closableAfter, defaults.closableAfter},
          Field{"interstitialPresentDelay", settings_.interstitialPresentDelay,
                defaults.interstitialPresentDelay},
          Field{"pacing.interstitial.minInterval", settings_.pacing.interstitial.minInterval,
                defaults.pacing.interstitial.minInterval},
          Field{"pacing.rewarded.minInterval", settings_.pacing.rewarded.minInterval,
                defaults.pacing.rewarded.minInterval},
          Field{"pacing.fullScreenGap", settings_.pacing.fullScreenGap,
                defaults.pacing.fullScreenGap}}) {
        if (UsableSeconds(f.value)) continue;
        log_.Info(std::string("Ad service setting ") + f.name +
                  " must be a non-negative number of seconds; using " + std::to_string(f.fallback) +
                  ".");
        f.value = f.fallback;
    }
    for (AdPacing::Cap* cap : {&settings_.pacing.interstitial, &settings_.pacing.rewarded}) {
        if (cap->everyRequests >= 1) continue;
        log_.Info("Ad service pacing needs at least one request per show; using 1.");
        cap->everyRequests = 1;
    }
    // Built after the checks above, so the pacing starts from corrected values.
    pacing_ = AdPacing(settings_.pacing);
    // The list must not stay empty: picking an advertiser takes a remainder by its size, which
    // would divide by zero.
    if (settings_.networks.empty()) {
        log_.Info("Ad service has no ad networks configured; using the built-in ones.");
        settings_.networks = defaults.networks;
    }
}

AdMediationService& AdMediationService::Shared() {
    if (!SharedSlot())
        throw std::logic_error("AdMediationService::Shared() used before InstallShared()");
    return *SharedSlot();
}

bool AdMediationService::HasShared() {
    return SharedSlot() != nullptr;
}

AdMediationService& AdMediationService::InstallShared(std::unique_ptr<AdMediationService> service) {
    if (!service) throw std::invalid_argument("AdMediationService::InstallShared needs a service");
    // Installing again destroys the service held before, so references obtained from Shared()
    // earlier must not be used after this.
    SharedSlot() = std::move(service);
    return *SharedSlot();
}

void AdMediationService::ResetShared() {
    SharedSlot().reset();
}

// Copies plain state only. A waiting or on-screen ad is cut down to its data part, so its
// callbacks are left out, as are the settings and the reward offer.
AdServiceState AdMediationService::Snapshot() const {
    AdServiceState state;
    state.now = now_;
    state.initialised = initialised_;
    state.personalised = personalised_;
    state.interstitial = interstitial_;
    state.rewarded = rewarded_;
    state.banner = banner_;
    state.bannersServed = bannersServed_;
    state.bannerLoads = bannerLoads_;
    state.pacing = pacing_.Snapshot();
    if (waiting_) state.waiting = *waiting_;
    if (onScreen_) state.onScreen = *onScreen_;
    for (const Closed& c : closed_) state.closed.push_back({c.ad, c.completed});
    return state;
}

void AdMediationService::Restore(const AdServiceState& state,
                                 InterstitialClosed onInterstitialClosed,
                                 RewardedClosed onRewardedClosed) {
    // Rebuilds an ad from its saved data and gives it both callbacks, because the saved state has
    // none; Update later calls the one that fits the ad's kind.
    auto due = [&](const AdServiceState::Ad& ad) {
        OnScreen pending;
        static_cast<AdServiceState::Ad&>(pending) = ad;
        pending.onInterstitialClosed = onInterstitialClosed;
        pending.onRewardedClosed = onRewardedClosed;
        return pending;
    };
    now_ = state.now;
    initialised_ = state.initialised;
    personalised_ = state.personalised;
    interstitial_ = state.interstitial;
    rewarded_ = state.rewarded;
    banner_ = state.banner;
    bannersServed_ = state.bannersServed;
    bannerLoads_ = state.bannerLoads;
    pacing_.Restore(state.pacing);
    waiting_.reset();
    if (state.waiting) waiting_ = due(*state.waiting);
    onScreen_.reset();
    if (state.onScreen) onScreen_ = due(*state.onScreen);
    closed_.clear();
    for (const AdServiceState::ClosedAd& c : state.closed)
        closed_.push_back({due(c.ad), c.completed});
}

void AdMediationService::Initialise() {
    const ArenaPause outside;
    // A second call changes nothing, so loads under way are not started over.
    if (initialised_) return;
    initialised_ = true;
    const char* consent = "none";
    // Three cases: no key is traced as "none" and leaves personalised_ alone, the granted value
    // turns it on, and another value turns it off.
    if (store_.HasKey(kConsentKey)) {
        // Any recorded value other than "granted" counts as an answer that
        // does not allow personalised ads.
        personalised_ = store_.GetInt(kConsentKey, kConsentRefused) == kConsentGranted;
        consent = personalised_ ? "granted" : "refused";
    }
    pacing_.Start(now_);
    StartLoading(interstitial_);
    StartLoading(rewarded_);
    if (trace_ != nullptr)
        trace_->Emit("ad_init", {{"consent", consent}, {"personalised", personalised_}});
}

void AdMediationService::StartLoading(FullScreenLoader& loader) {
    loader.ready = false;
    loader.loading = true;
    // At time 10 with a load delay of 2 the ad is due at 12, and the first Update at or after 12
    // marks it ready.
    loader.readyAt = now_ + settings_.loadDelay;
}

void AdMediationService::RecordConsent(bool granted) {
    const ArenaPause outside;
    store_.SetInt(kConsentKey, granted ? kConsentGranted : kConsentRefused);
    // An answer given before Initialise is only stored; Initialise then reads it from the store.
    if (initialised_) personalised_ = granted;
    if (trace_ != nullptr) {
        trace_->Emit(
            "ad_consent",
            {{"granted", granted}, {"applied", initialised_}, {"personalised", personalised_}});
    }
}

bool AdMediationService::ConsentRecorded() const {
    return store_.HasKey(kConsentKey);
}

void AdMediationService::ShowBanner(BannerPosition position, BannerSize size) {
    const ArenaPause outside;
    if (!initialised_) return;
    // The banner held is already showing, or still loading: nothing new to fetch.
    if (banner_.held && banner_.position == position && banner_.size == size) return;
    // Another position or size: the old banner goes and a new one loads.
    banner_ = BannerSlot{};
    banner_.held = true;
    banner_.position = position;
    banner_.size = size;
    // The wait counts from this call, so changing position or size while a banner is loading
    // starts the wait again.
    banner_.readyAt = now_ + settings_.loadDelay;
    ++bannerLoads_;
}

void AdMediationService::ShowInterstitial(InterstitialClosed onClosed) {
    // The service outlives the world that asks: it keeps a copy of its own,
    // and calls back inside the asker's memory.
    const ArenaPause outside;
    OnScreen ad;
    ad.kind = AdKind::Interstitial;
    ad.onInterstitialClosed = ArenaScope::Wrap(ArenaScope::Active(), onClosed);
    ShowFullScreen(std::move(ad));
}

void AdMediationService::ShowRewardedVideo(RewardedClosed onClosed) {
    const ArenaPause outside;
    OnScreen ad;
    ad.kind = AdKind::Rewarded;
    ad.onRewardedClosed = ArenaScope::Wrap(ArenaScope::Active(), onClosed);
    ShowFullScreen(std::move(ad));
}

bool AdMediationService::ShowFullScreen(OnScreen ad) {
    const char* refusal = nullptr;
    FullScreenLoader& loader = Loader(ad.kind);
    // The order matters: a request blocked by another ad never reaches the pacing, while one
    // refused as "not_ready" has already been passed to pacing_.Request.
    if (!initialised_)
        refusal = "not_initialised";
    else if (onScreen_)
        refusal = "another_ad_on_screen";
    else if (waiting_)
        refusal = "another_ad_waiting";
    else if (!pacing_.Request(ad.kind, now_))
        refusal = "capped";
    else if (!loader.ready)
        refusal = "not_ready";
    // A refused request is dropped together with its callback, so the caller is not told of a
    // close that never comes.
    if (refusal != nullptr) {
        if (trace_ != nullptr)
            trace_->Emit("ad_not_shown", {{"kind", AdKindName(ad.kind)}, {"reason", refusal}});
        return false;
    }

    // Each loader keeps its own count, so the two kinds take turns separately. With three networks
    // and four ads served, the next is index 1.
    ad.advertiser = settings_.networks[loader.served % settings_.networks.size()];
    ++loader.served;
    // Taking the ad starts the next load at once, even if this one is later declined or dropped.
    StartLoading(loader);
    const float delay = ad.kind == AdKind::Interstitial ? settings_.interstitialPresentDelay : 0.0f;
    ad.shownAt = now_ + delay;
    ad.intro = ad.kind == AdKind::Rewarded;
    waiting_ = std::move(ad);
    if (waiting_->intro) {
        if (trace_ != nullptr)
            trace_->Emit("ad_intro", {{"kind", AdKindName(AdKind::Rewarded)},
                                      {"reward", offer_.reward}});
        // The answer may already have cleared waiting_ or moved it on screen, so waiting_ is not
        // touched after this.
        if (settings_.introAutoAnswer) AnswerIntro(*settings_.introAutoAnswer);
        return true;
    }
    // With a delay the ad stays waiting, CurrentNotice counts it down, and a later Update presents
    // it.
    if (delay <= 0.0f) PresentWaiting();
    return true;
}

// One offer is held at a time and its grant is looked up when a rewarded ad closes, so a new offer
// set while an ad is up applies to that ad too.
void AdMediationService::SetRewardOffer(RewardOffer offer) {
    const ArenaPause outside;
    offer_.reward = offer.reward;
    offer_.grant = ArenaScope::Wrap(ArenaScope::Active(), offer.grant);
}

bool AdMediationService::AnswerIntro(bool watch) {
    const ArenaPause outside;
    if (!waiting_ || !waiting_->intro) return false;
    if (trace_ != nullptr) trace_->Emit("ad_intro_answer", {{"watch", watch}});
    // Declining drops the ad without a grant or a closed callback, and returns true because there
    // was an intro to answer.
    if (!watch) {
        waiting_.reset();
        return true;
    }
    waiting_->intro = false;
    // The ad is due now, so the time check in PresentWaiting passes at once.
    waiting_->shownAt = now_;
    PresentWaiting();
    return true;
}

// Drops just the waiting ad, whether in its notice or its intro, without calling back. An ad on
// screen, or one closed and not yet reported, stays.
void AdMediationService::PlayerLeft() {
    const ArenaPause outside;
    if (!waiting_) return;
    if (trace_ != nullptr)
        trace_->Emit("ad_dropped", {{"kind", AdKindName(waiting_->kind)},
                                    {"intro", waiting_->intro}});
    waiting_.reset();
}

std::optional<AdNotice> AdMediationService::CurrentNotice() const {
    if (!waiting_ || waiting_->intro || onScreen_) return std::nullopt;
    // Due at 12.5 and asked at 12, this gives 0.5 seconds; it stops at zero if the due time has
    // passed.
    return AdNotice{std::max(waiting_->shownAt - now_, 0.0f)};
}

std::optional<RewardIntro> AdMediationService::CurrentIntro() const {
    if (!waiting_ || !waiting_->intro) return std::nullopt;
    return RewardIntro{offer_.reward};
}

bool AdMediationService::CoversGame() const {
    return onScreen_.has_value() || waiting_.has_value();
}

void AdMediationService::PresentWaiting() {
    if (!waiting_ || waiting_->intro || onScreen_ || now_ < waiting_->shownAt) return;
    onScreen_ = std::move(waiting_);
    // Moving from an optional leaves it holding a moved-from value, so without this reset an ad
    // would still seem to be waiting.
    waiting_.reset();
    // Until here shownAt was the due time. It becomes the real start, so an Update that comes late
    // doesn't shorten the ad.
    onScreen_->shownAt = now_;
    pacing_.Shown(onScreen_->kind, now_);
    if (trace_ != nullptr) {
        trace_->Emit("ad_shown", {{"kind", AdKindName(onScreen_->kind)},
                                  {"advertiser", onScreen_->advertiser},
                                  {"personalised", personalised_}});
    }
}

// Asks the pacing without making a request. True doesn't rule out a refusal, as an ad already
// waiting or on screen is not considered here.
bool AdMediationService::Ready(AdKind kind) const {
    return initialised_ && Loader(kind).ready && pacing_.Allows(kind, now_);
}

float AdMediationService::Duration(AdKind kind) const {
    return kind == AdKind::Interstitial ? settings_.interstitialDuration
                                        : settings_.rewardedDuration;
}

bool AdMediationService::BannerVisible() const {
    // A full-screen ad, its notice and its intro cover the whole screen, the
    // banner's strip included.
    return banner_.visible && !CoversGame();
}

std::optional<ShownBanner> AdMediationService::CurrentBanner() const {
    if (!BannerVisible()) return std::nullopt;
    return ShownBanner{banner_.position, banner_.size, banner_.advertiser};
}

std::optional<ShownAd> AdMediationService::CurrentFullScreenAd() const {
    if (!onScreen_) return std::nullopt;
    ShownAd shown;
    shown.kind = onScreen_->kind;
    shown.advertiser = onScreen_->advertiser;
    shown.elapsed = now_ - onScreen_->shownAt;
    shown.duration = Duration(onScreen_->kind);
    // An ad shorter than the closing delay can be closed at its end: a delay of 5 and a duration
    // of 3 give 3.
    shown.closableAt = std::min(settings_.closableAfter, shown.duration);
    return shown;
}

// False means no ad is up or it can't be closed yet. The caller's word on whether it was watched
// to the end decides the reward later.
bool AdMediationService::CloseFullScreenAd(bool watchedToEnd) {
    const std::optional<ShownAd> shown = CurrentFullScreenAd();
    if (!shown || !shown->Closable()) return false;
    CloseCurrent(watchedToEnd);
    return true;
}

// Only queues the ad, so the game's callbacks run from Update and not from inside the call that
// closed it.
void AdMediationService::CloseCurrent(bool completed) {
    if (!onScreen_) return;
    closed_.push_back(Closed{std::move(*onScreen_), completed});
    onScreen_.reset();
}

void AdMediationService::Update(float gameTime) {
    // The clock moves even before Initialise, so the first loads are timed from the current game
    // time.
    now_ = gameTime;
    if (!initialised_) return;

    for (FullScreenLoader* loader : {&interstitial_, &rewarded_}) {
        if (loader->loading && now_ >= loader->readyAt) {
            loader->loading = false;
            loader->ready = true;
        }
    }

    if (banner_.held && !banner_.loaded && now_ >= banner_.readyAt) {
        banner_.loaded = true;
        banner_.visible = true;
        banner_.advertiser = settings_.networks[bannersServed_++ % settings_.networks.size()];
        if (trace_ != nullptr) {
            trace_->Emit("ad_banner_shown", {{"position", BannerPositionName(banner_.position)},
                                             {"size", BannerSizeName(banner_.size)},
                                             {"advertiser", banner_.advertiser}});
        }
    }

    // Presenting comes before the closing check, so an ad shown here has elapsed 0 and stays up
    // for this Update unless its time limit is zero.
    PresentWaiting();
    if (onScreen_ && settings_.autoClose) {
        const float elapsed = now_ - onScreen_->shownAt;
        if (onScreen_->kind == AdKind::Interstitial) {
            if (elapsed >= settings_.interstitialDuration) CloseCurrent(true);
        } else if (settings_.rewardedCompletes) {
            if (elapsed >= settings_.rewardedDuration) CloseCurrent(true);
        } else if (elapsed >= std::min(settings_.rewardedSkipAfter, settings_.rewardedDuration)) {
            CloseCurrent(false);
        }
    }

    // A callback may show the next ad; it then lands in a fresh list.
    std::vector<Closed> closed;
    closed.swap(closed_);
    for (Closed& c : closed) {
        if (trace_ != nullptr) {
            trace_->Emit("ad_closed", {{"kind", AdKindName(c.ad.kind)},
                                       {"advertiser", c.ad.advertiser},
                                       {"completed", c.completed}});
        }
        // The reward the intro promised, before the game hears of the close.
        if (c.ad.kind == AdKind::Rewarded && c.completed && offer_.grant) offer_.grant();
        // The kind selects the callback because a restored ad may carry both.
        if (c.ad.kind == AdKind::Interstitial) {
            if (c.ad.onInterstitialClosed) c.ad.onInterstitialClosed(c.ad.advertiser);
        } else if (c.ad.onRewardedClosed) {
            c.ad.onRewardedClosed(c.completed, c.ad.advertiser);
        }
    }
}

}  // namespace lapout
