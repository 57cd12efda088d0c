/*
 * Runs the ad service on a hand-driven clock and checks what it shows, when it calls back and what
 * it traces. Most tests use the AdService fixture: Make builds a service on the fixture's store,
 * log and trace, Initialise starts the loads, and RunUntil feeds it quarter-second frames.
 * Requests go in between updates, and results are read from the service's getters, from callbacks
 * fired inside Update and from recorded trace events. The snapshot test instead runs two services
 * side by side, and the last one deals with the shared instance.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

// Game time moves in quarter seconds, which floats hold exactly.
constexpr float kFrame = 0.25f;

// Every duration is a multiple of the quarter-second frame, so each falls exactly on a frame and
// can be tested for equality. With no present delay and no pacing, a loaded ad appears within the
// show call; tests about waiting or caps switch those on for themselves.
AdServiceSettings TestSettings() {
    AdServiceSettings s;
    s.loadDelay = 1.0f;
    s.interstitialDuration = 2.0f;
    s.rewardedDuration = 4.0f;
    s.rewardedCompletes = true;
    // Used when rewardedCompletes is false: the video then ends by itself after 1.5 s and counts
    // as not watched.
    s.rewardedSkipAfter = 1.5f;
    s.autoClose = true;
    s.closableAfter = 0.5f;
    s.interstitialPresentDelay = 0.0f;
    s.pacing = AdPacing::Settings::None();
    return s;
}

// The service is declared after the store, log and trace it is given, so it is destroyed before
// them.
class AdService : public ::testing::Test {
  protected:
    AdService() { trace_.SetRecording(true); }

    // Calling this again replaces the service, but the store, trace and clock carry on. A test
    // that does so in a loop has to clear the trace and set the clock back itself.
    AdMediationService& Make(AdServiceSettings settings = TestSettings()) {
        service_.emplace(store_, log_, &trace_, std::move(settings));
        return *service_;
    }
    // Runs frames up to and including game time `t`, doing `eachFrame` first
    // in every frame (as GameManager asks for its banner every frame).
    void RunUntil(float t, const std::function<void()>& eachFrame = {}) {
        // From 0 to 1.0 this updates at 0.25, 0.5, 0.75 and 1.0. A time already reached runs no
        // frame, which some tests use on purpose.
        while (now_ + kFrame <= t) {
            // The clock moves before the requests, so a callback that notes `now_` writes down the
            // same time the update then gets.
            now_ += kFrame;
            if (eachFrame) eachFrame();
            service_->Update(now_);
        }
    }

    MemoryPreferenceStore store_;
    Log log_;
    Trace trace_;
    std::optional<AdMediationService> service_;
    float now_ = 0.0f;
};

// --- initialise ---------------------------------------------------------

struct ConsentCase {
    const char* name;
    // Empty means that the key is never written, which is traced differently from a refusal though
    // neither is personalised.
    std::optional<std::int32_t> stored;
    const char* traced;
    bool personalised;
};

class AdServiceConsentAtInit : public AdService,
                               public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdServiceConsentAtInit, OnlyTheFirstInitialiseActsAndTakesTheAnswerOfThatMoment) {
    // Must be stored before Initialise, the one moment at which a service that has not been told
    // directly reads the answer.
    if (GetParam().stored) store_.SetInt(AdMediationService::kConsentKey, *GetParam().stored);
    AdMediationService& ads = Make();

    ads.Initialise();
    EXPECT_TRUE(ads.Initialised());
    EXPECT_EQ(ads.Personalised(), GetParam().personalised);

    // A changed answer in the store is not picked up by later initialise calls,
    // and they do not restart the loads.
    store_.SetInt(AdMediationService::kConsentKey, GetParam().personalised ? 2 : 1);
    // If these repeated calls restarted the loads, the interstitial would not be ready at 1.0 as
    // checked below.
    RunUntil(0.5f, [&] { ads.Initialise(); });
    EXPECT_EQ(ads.Personalised(), GetParam().personalised);
    RunUntil(1.0f);
    EXPECT_TRUE(ads.Ready(AdKind::Interstitial));

    auto inits = trace_.EventsNamed("ad_init");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0]["consent"], GetParam().traced);
}

// Only 1 counts as consent. A value such as 7 falls on the careful side and is treated as a
// refusal.
INSTANTIATE_TEST_SUITE_P(Answers, AdServiceConsentAtInit,
                         ::testing::Values(ConsentCase{"None", std::nullopt, "none", false},
                                           ConsentCase{"Granted", 1, "granted", true},
                                           ConsentCase{"Refused", 2, "refused", false},
                                           ConsentCase{"UnknownValue", 7, "refused", false}),
                         [](const ::testing::TestParamInfo<ConsentCase>& param) {
                             // gtest adds this to the test's name, so the names must be unique and
                             // made of letters and digits.
                             return std::string(param.param.name);
                         });

TEST_F(AdService, NothingHappensBeforeInitialisation) {
    AdMediationService& ads = Make();
    bool called = false;
    // Twenty frames of requests, to show that they are discarded and not queued.
    RunUntil(5.0f, [&] {
        ads.ShowBanner(BannerPosition::Bottom, BannerSize::FullWidthAdaptive);
        ads.ShowInterstitial([&](const std::string&) { called = true; });
        ads.ShowRewardedVideo([&](bool, const std::string&) { called = true; });
    });
    EXPECT_FALSE(ads.BannerVisible());
    EXPECT_EQ(ads.BannerLoads(), 0);
    EXPECT_FALSE(ads.CurrentFullScreenAd());

    ads.Initialise();
    // Long enough for ads to load and run their time, so a request that had been kept would show
    // itself by calling back.
    RunUntil(20.0f);
    EXPECT_FALSE(called) << "a request made before initialisation must never come back";
    EXPECT_FALSE(ads.BannerVisible());
}

// --- banner -------------------------------------------------------------

TEST_F(AdService, TheSameBannerIsShownAfterTheLoadDelayAndNeverReloaded) {
    AdMediationService& ads = Make();
    ads.Initialise();
    auto requestBottom = [&] {
        ads.ShowBanner(BannerPosition::Bottom, BannerSize::FullWidthAdaptive);
    };

    // The first request comes in frame 0.25 ahead of its update, when the service's time is still
    // 0, so the one-second load is due at 1.0 and not at 1.25.
    RunUntil(0.75f, requestBottom);
    EXPECT_FALSE(ads.BannerVisible());
    RunUntil(1.0f, requestBottom);
    ASSERT_TRUE(ads.BannerVisible());
    RunUntil(10.0f, requestBottom);

    // Forty frames asked for the same banner, and asking again for what is already there must cost
    // nothing.
    EXPECT_EQ(ads.BannerLoads(), 1);
    EXPECT_EQ(trace_.EventsNamed("ad_banner_shown").size(), 1u);
    auto banner = ads.CurrentBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, BannerPosition::Bottom);
    EXPECT_EQ(banner->size, BannerSize::FullWidthAdaptive);
    EXPECT_EQ(banner->advertiser, "LocalNetA");
}

TEST_F(AdService, AnotherPositionOrSizeReplacesTheBannerWithANewLoad) {
    AdMediationService& ads = Make();
    ads.Initialise();
    RunUntil(1.0f, [&] { ads.ShowBanner(BannerPosition::Bottom, BannerSize::FullWidthAdaptive); });
    ASSERT_TRUE(ads.BannerVisible());

    // Asked for between frames, and the old banner is gone as soon as the call returns, without
    // waiting for an update. The new load runs from 1.0 to 2.0.
    ads.ShowBanner(BannerPosition::Top, BannerSize::Standard);
    EXPECT_FALSE(ads.BannerVisible()) << "the old banner goes while the new one loads";
    RunUntil(2.0f, [&] { ads.ShowBanner(BannerPosition::Top, BannerSize::Standard); });
    ASSERT_TRUE(ads.CurrentBanner());
    EXPECT_EQ(ads.CurrentBanner()->position, BannerPosition::Top);
    // Loads take the networks in turn, so the second banner comes from the second one.
    EXPECT_EQ(ads.CurrentBanner()->advertiser, "LocalNetB");
    EXPECT_EQ(ads.BannerLoads(), 2);
}

// --- full-screen ads ----------------------------------------------------

TEST_F(AdService, AnInterstitialThatIsNotReadyShowsNothingAndNeverCallsBack) {
    AdMediationService& ads = Make();
    ads.Initialise();
    // One frame short of the load delay, the last moment at which the ad is still missing.
    RunUntil(0.75f);
    int calls = 0;
    ads.ShowInterstitial([&](const std::string&) { ++calls; });
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    // The ad is ready from 1.0 on, so a refused request that lingered would have been served by
    // now.
    RunUntil(30.0f);
    EXPECT_EQ(calls, 0);
    auto refused = trace_.EventsNamed("ad_not_shown");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["reason"], "not_ready");
}

TEST_F(AdService, TheClosedCallbackComesFromUpdateNeverFromTheShowCall) {
    AdMediationService& ads = Make();
    ads.Initialise();
    RunUntil(1.0f);
    std::optional<std::string> closedBy;
    ads.ShowInterstitial([&](const std::string& advertiser) { closedBy = advertiser; });

    auto shown = ads.CurrentFullScreenAd();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, AdKind::Interstitial);
    EXPECT_EQ(shown->advertiser, "LocalNetA");
    EXPECT_FALSE(closedBy);

    // Shown at 1.0 for 2 s, it is due to close at 3.0. This is the last frame before that, with
    // 1.75 s elapsed.
    RunUntil(2.75f);
    EXPECT_FALSE(closedBy) << "closed before its time was up";
    EXPECT_EQ(ads.CurrentFullScreenAd()->elapsed, 1.75f);
    RunUntil(3.0f);
    EXPECT_EQ(closedBy, "LocalNetA");
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    auto closed = trace_.EventsNamed("ad_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["kind"], "interstitial");
}

TEST_F(AdService, APlayersCloseIsDeliveredWithTheNextUpdate) {
    AdServiceSettings settings = TestSettings();
    settings.autoClose = false;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    RunUntil(1.0f);
    bool closed = false;
    ads.ShowInterstitial([&](const std::string&) { closed = true; });
    RunUntil(60.0f);
    ASSERT_TRUE(ads.CurrentFullScreenAd()) << "without autoClose only the player closes it";

    // Closing takes the ad off the screen at once but only notes the result. The callback waits
    // for the next update, so that game code is not entered from inside the close call.
    ads.CloseFullScreenAd(true);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    RunUntil(60.25f);
    EXPECT_TRUE(closed);
}

TEST_F(AdService, TheNextAdIsReadyALoadDelayAfterEachShowFromTheNextNetwork) {
    AdMediationService& ads = Make();
    ads.Initialise();
    RunUntil(1.0f);
    std::vector<std::string> advertisers;
    auto record = [&](const std::string& a) { advertisers.push_back(a); };
    // The next load starts when an ad is shown, not when it closes, so it runs while this one is
    // still on screen.
    ads.ShowInterstitial(record);  // shown at 1.0, closes at 3.0
    RunUntil(3.0f);
    ads.ShowInterstitial(record);  // ready again since 2.0
    RunUntil(5.0f);
    ads.ShowInterstitial(record);  // shown at 5.0: ready at 6.0, not before
    EXPECT_FALSE(ads.Ready(AdKind::Interstitial));
    RunUntil(5.75f);
    ads.ShowInterstitial(record);  // refused: one is on screen
    RunUntil(7.0f);
    EXPECT_EQ(advertisers, (std::vector<std::string>{"LocalNetA", "LocalNetB", "LocalNetA"}));
    // At 5.75 the next ad is not loaded either, being due at 6.0, so the reason shows that the
    // screen is checked before readiness. The refused request also leaves the turn of the networks
    // alone.
    EXPECT_EQ(trace_.EventsNamed("ad_not_shown")[0]["reason"], "another_ad_on_screen");
}

struct RewardedCase {
    const char* name;
    bool completes;
    bool autoClose;
    std::optional<bool> playerClose;  // the player's watchedToEnd, at 0.5 s
    // This is when the callback comes, not when the player closes: a close at 0.5 s is reported by
    // the update at 0.75 s.
    float closesAt;                   // game seconds after the show
    bool completed;
};

class AdServiceRewarded : public AdService, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdServiceRewarded, ReportsWhetherTheVideoWasWatchedToTheEnd) {
    const RewardedCase& c = GetParam();
    AdServiceSettings settings = TestSettings();
    settings.rewardedCompletes = c.completes;
    settings.autoClose = c.autoClose;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    RunUntil(1.0f);

    std::optional<bool> completed;
    std::string advertiser;
    ads.ShowRewardedVideo([&](bool done, const std::string& a) {
        completed = done;
        advertiser = a;
    });
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    EXPECT_EQ(ads.CurrentFullScreenAd()->duration, 4.0f);
    if (c.playerClose) {
        // Half a second after the show, which is just when closableAfter allows the player to
        // close.
        RunUntil(1.5f);
        ads.CloseFullScreenAd(*c.playerClose);
    }
    // For a player's close at 0.5 s this target is 1.5, already reached, so no frame runs and the
    // next check shows that the close call itself did not call back.
    RunUntil(1.0f + c.closesAt - kFrame);
    EXPECT_FALSE(completed);
    RunUntil(1.0f + c.closesAt);
    ASSERT_TRUE(completed);
    EXPECT_EQ(*completed, c.completed);
    EXPECT_EQ(advertiser, "LocalNetA");
    EXPECT_EQ(trace_.EventsNamed("ad_closed")[0]["completed"], c.completed);
}

// The headless cases end by themselves, at the full 4 s or at the 1.5 s skip. In the player cases
// the flag given to CloseFullScreenAd is what gets reported, so the last one counts as completed
// although only half a second has passed.
INSTANTIATE_TEST_SUITE_P(
    Endings, AdServiceRewarded,
    ::testing::Values(RewardedCase{"WatchedHeadless", true, true, std::nullopt, 4.0f, true},
                      RewardedCase{"SkippedHeadless", false, true, std::nullopt, 1.5f, false},
                      RewardedCase{"PlayerClosesEarly", true, false, false, 0.75f, false},
                      RewardedCase{"PlayerWatchedAll", true, false, true, 0.75f, true}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(AdService, ACallbackMayAskForTheNextAd) {
    AdMediationService& ads = Make();
    ads.Initialise();
    RunUntil(1.0f);
    bool interstitialClosed = false;
    ads.ShowRewardedVideo([&](bool, const std::string&) {
        // This runs inside Update. The finished ad must already be off the books when its callback
        // is called, or this request would be refused because another ad is on screen.
        ads.ShowInterstitial([&](const std::string&) { interstitialClosed = true; });
    });
    RunUntil(5.0f);  // the rewarded one closes, and its callback shows the interstitial
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    EXPECT_EQ(ads.CurrentFullScreenAd()->kind, AdKind::Interstitial);
    RunUntil(7.0f);
    EXPECT_TRUE(interstitialClosed);
}

// --- pacing and presentation ---------------------------------------------

TEST_F(AdService, CappedRequestsAreReportedNotReadyAndNeverCallBack) {
    AdServiceSettings settings = TestSettings();
    // Asks for two requests and ten seconds between ads. The first request at 1.0 fails on both,
    // the second at 10.0 passes, and the third at 15.0 fails on both again because a show starts
    // the counting anew.
    settings.pacing.interstitial = AdPacing::Cap{2, 10.0f};
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    RunUntil(1.0f);
    // Ready takes pacing into account, so false does not have to mean that nothing is loaded.
    EXPECT_FALSE(ads.Ready(AdKind::Interstitial)) << "loaded, but the caps hold it back";
    EXPECT_TRUE(ads.Ready(AdKind::Rewarded));

    int closed = 0;
    auto request = [&] { ads.ShowInterstitial([&](const std::string&) { ++closed; }); };
    request();  // the first of two, and too early
    RunUntil(10.0f);
    request();  // the second, now 10 s in: shown
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    RunUntil(12.0f);  // closed
    RunUntil(15.0f);
    request();  // loaded again, but 5 s after the last show and the first request since
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    // Time enough for both refused requests to come back if they had been held until the caps
    // allowed them.
    RunUntil(40.0f);
    EXPECT_EQ(closed, 1);

    std::vector<std::string> reasons;
    for (const auto& e : trace_.EventsNamed("ad_not_shown")) reasons.push_back(e["reason"]);
    EXPECT_EQ(reasons, (std::vector<std::string>{"capped", "capped"}));
}

TEST_F(AdService, AnAcceptedInterstitialWaitsForTheBreakAndHidesTheBannerWhileUp) {
    AdServiceSettings settings = TestSettings();
    // An interstitial accepted at 1.0 now appears at 3.0, and the two seconds between are covered
    // by a notice.
    settings.interstitialPresentDelay = 2.0f;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    auto banner = [&] { ads.ShowBanner(BannerPosition::Bottom, BannerSize::FullWidthAdaptive); };
    RunUntil(1.0f, banner);
    ASSERT_TRUE(ads.BannerVisible());

    bool closed = false;
    ads.ShowInterstitial([&](const std::string&) { closed = true; });  // at 1.0
    EXPECT_TRUE(ads.AdWaiting());
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    // A rewarded video is loaded by now, so the refusal comes only from the ad that is waiting,
    // and has its own reason.
    ads.ShowRewardedVideo([](bool, const std::string&) {});
    EXPECT_EQ(trace_.EventsNamed("ad_not_shown").back()["reason"], "another_ad_waiting");

    RunUntil(2.75f, banner);
    EXPECT_FALSE(ads.CurrentFullScreenAd());
    ASSERT_TRUE(ads.CurrentNotice()) << "the notice covers the game until the ad starts";
    // The time left is counted to the start of the ad: 3.0 - 2.75.
    EXPECT_FLOAT_EQ(ads.CurrentNotice()->secondsLeft, 0.25f);
    EXPECT_FALSE(ads.BannerVisible());
    RunUntil(3.0f, banner);
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    EXPECT_EQ(ads.CurrentFullScreenAd()->elapsed, 0.0f) << "its time runs from when it appears";
    EXPECT_FALSE(ads.BannerVisible());
    EXPECT_FALSE(ads.CurrentBanner());

    // The two seconds count from 3.0, when the ad appeared, and not from the request at 1.0.
    RunUntil(5.0f, banner);  // its 2 s are up
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ads.BannerVisible()) << "the same banner comes back";
    // The banner was hidden and kept, so bringing it back takes no second load.
    EXPECT_EQ(ads.BannerLoads(), 1);
}

// The player leaves the result before the notice is over (a quick retry):
// the ad would land in the next race's countdown, so it is dropped.
TEST_F(AdService, AnInterstitialNotStartedWhenThePlayerLeavesIsDropped) {
    AdServiceSettings settings = TestSettings();
    settings.interstitialPresentDelay = 2.0f;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    RunUntil(1.0f);
    bool closed = false;
    ads.ShowInterstitial([&](const std::string&) { closed = true; });
    // Halfway through the two-second wait, so the ad is accepted but not yet on screen.
    RunUntil(2.0f);
    ads.PlayerLeft();
    EXPECT_FALSE(ads.CoversGame());
    RunUntil(10.0f);
    EXPECT_TRUE(trace_.EventsNamed("ad_shown").empty());
    // A dropped ad does not call back, so game code must not wait for the callback before it goes
    // on.
    EXPECT_FALSE(closed);
    ASSERT_EQ(trace_.EventsNamed("ad_dropped").size(), 1u);

    // An ad already on screen is the player's to close: leaving keeps it.
    ads.ShowInterstitial([](const std::string&) {});
    // Asked for at 10.0 and shown at 12.0, so this one has started when the player leaves.
    RunUntil(12.0f);
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    ads.PlayerLeft();
    EXPECT_TRUE(ads.CurrentFullScreenAd());
}

// A rewarded video starts only once the player has said yes to the intro
// that names the reward; the reward is granted only for a video watched to
// its end, and a "No thanks" shows nothing.
TEST_F(AdService, ARewardedVideoWaitsForTheIntroAndGrantsItsReward) {
    struct Case {
        const char* name;
        bool watch;
        bool completes;
        int grants;
    };
    for (const Case c : {Case{"watched", true, true, 1}, Case{"skipped", true, false, 0},
                         Case{"declined", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // The trace and clock belong to the fixture and outlast the service, so without this the
        // counts below would include the earlier cases and RunUntil(1.0f) would run no frames.
        trace_.Clear();
        now_ = 0.0f;
        AdServiceSettings settings = TestSettings();
        // Switches off the automatic answer, so the intro stays up until the test replies. The
        // other tests leave the default, with which a rewarded video starts within the show call.
        settings.introAutoAnswer = std::nullopt;
        settings.rewardedCompletes = c.completes;
        AdMediationService& ads = Make(settings);
        int grants = 0;
        ads.SetRewardOffer({"Race in gold", [&] { ++grants; }});
        ads.Initialise();
        RunUntil(1.0f);
        EXPECT_FALSE(ads.AnswerIntro(true)) << "no intro is up";
        int closes = 0;
        ads.ShowRewardedVideo([&](bool, const std::string&) { ++closes; });
        ASSERT_TRUE(ads.CurrentIntro());
        EXPECT_EQ(ads.CurrentIntro()->reward, "Race in gold");
        EXPECT_TRUE(ads.CoversGame());
        RunUntil(3.0f);
        EXPECT_FALSE(ads.CurrentFullScreenAd()) << "nothing plays before the answer";
        // A yes starts the video inside this call, as the check on the full-screen ad shows, with
        // no update between.
        EXPECT_TRUE(ads.AnswerIntro(c.watch));
        EXPECT_FALSE(ads.CurrentIntro());
        EXPECT_EQ(ads.CurrentFullScreenAd().has_value(), c.watch);
        // Started at 3.0, the video ends at 7.0 if watched and at 4.5 if skipped, so both outcomes
        // are past.
        RunUntil(10.0f);
        EXPECT_EQ(grants, c.grants);
        // A skipped video still reports that it closed, just without a reward. A declined one
        // never started and so reports nothing.
        EXPECT_EQ(closes, c.watch ? 1 : 0);
        EXPECT_EQ(trace_.EventsNamed("ad_shown").size(), c.watch ? 1u : 0u);
        const auto answers = trace_.EventsNamed("ad_intro_answer");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]["watch"], c.watch);
    }
}

TEST_F(AdService, ThePlayerCannotCloseAnAdBeforeItIsClosable) {
    AdServiceSettings settings = TestSettings();
    settings.autoClose = false;
    settings.closableAfter = 1.0f;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    RunUntil(1.0f);
    ads.ShowRewardedVideo([](bool, const std::string&) {});
    // Three quarters of a second into an ad that can be closed after one second.
    RunUntil(1.75f);
    ASSERT_TRUE(ads.CurrentFullScreenAd());
    // Counted from the ad's own start, not in game time, where it would be 2.0.
    EXPECT_EQ(ads.CurrentFullScreenAd()->closableAt, 1.0f);
    EXPECT_FALSE(ads.CurrentFullScreenAd()->Closable());
    // A close that comes too early returns false and changes nothing, so the caller can simply try
    // again.
    EXPECT_FALSE(ads.CloseFullScreenAd(false));
    EXPECT_TRUE(ads.CurrentFullScreenAd());
    // Exactly one second elapsed: the limit itself already allows closing.
    RunUntil(2.0f);
    EXPECT_TRUE(ads.CloseFullScreenAd(false));
    EXPECT_FALSE(ads.CurrentFullScreenAd());
}

// The shipped settings over a session of short matches: each match ends
// with an interstitial request and the next starts with a rewarded one, and
// the player closes every ad as soon as it can be closed.
TEST_F(AdService, ShippedPacingKeepsShortMatchesMostlyFreeOfAds) {
    // Built from the defaults and not from TestSettings, so changing a default delay or cap is put
    // to the test here.
    AdServiceSettings settings;
    settings.autoClose = false;
    AdMediationService& ads = Make(settings);
    ads.Initialise();
    // Indexed by the enum's value, so this needs the two kinds to be 0 and 1.
    std::vector<float> shown[2];  // by kind: when each ad appeared
    // Remembers whether an ad was up at the last look, so that an ad lasting many frames is noted
    // once, at its first.
    bool up = false;
    auto player = [&] {
        const auto ad = ads.CurrentFullScreenAd();
        if (ad && !up) shown[static_cast<int>(ad->kind)].push_back(now_);
        up = ad.has_value();
        // After a successful close `up` goes back to false, so an ad found at the very next look
        // counts as a new one.
        if (ad && ad->Closable()) up = !ads.CloseFullScreenAd(false);
    };
    // Matches end at 40, 80 and so on up to 880, which makes 22 of them, with the next start ten
    // seconds after each end.
    for (float matchEnd = 40.0f; matchEnd <= 900.0f; matchEnd += 40.0f) {
        RunUntil(matchEnd, player);
        ads.ShowInterstitial([](const std::string&) {});
        RunUntil(matchEnd + 10.0f, player);
        ads.ShowRewardedVideo([](bool, const std::string&) {});
        // Looks at once, because an ad may appear within the show call and would otherwise be
        // noted a frame late.
        player();
    }
    for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        SCOPED_TRACE(AdKindName(kind));
        const std::vector<float>& times = shown[static_cast<int>(kind)];
        // The least number of seconds expected between two ads of the same kind. It also holds
        // from the start of the session to the first ad.
        const float gap = kind == AdKind::Interstitial ? 120.0f : 300.0f;
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.front(), gap) << "a new player's first matches come without one";
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], gap);
    }
}

// --- consent ------------------------------------------------------------

TEST_F(AdService, RecordedConsentIsAppliedAtOnceToARunningService) {
    AdMediationService& ads = Make();
    EXPECT_FALSE(ads.ConsentRecorded());
    ads.Initialise();
    EXPECT_FALSE(ads.Personalised());

    // The service already runs, so the answer is both stored and applied within the call, which
    // the trace records as applied.
    ads.RecordConsent(true);
    EXPECT_TRUE(ads.ConsentRecorded());
    EXPECT_EQ(store_.GetInt(AdMediationService::kConsentKey, 0), 1);
    EXPECT_TRUE(ads.Personalised());

    ads.RecordConsent(false);
    // A refusal overwrites the earlier answer instead of removing the key, so it still counts as
    // recorded and the player is not taken for someone never asked.
    EXPECT_EQ(store_.GetInt(AdMediationService::kConsentKey, 0), 2);
    EXPECT_FALSE(ads.Personalised());
    EXPECT_TRUE(ads.ConsentRecorded());

    auto events = trace_.EventsNamed("ad_consent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["applied"], true);
    EXPECT_EQ(events[1]["granted"], false);
}

TEST_F(AdService, ConsentRecordedBeforeInitialisationWaitsForIt) {
    AdMediationService& ads = Make();
    // Stored now but traced as not applied; the later Initialise reads it back from the store.
    ads.RecordConsent(true);
    EXPECT_FALSE(ads.Personalised()) << "a service that is not running runs no networks";
    EXPECT_EQ(trace_.EventsNamed("ad_consent")[0]["applied"], false);
    ads.Initialise();
    EXPECT_TRUE(ads.Personalised());
}

TEST_F(AdService, ConsentRecordedMeansTheKeyExistsWhateverItsValue) {
    AdMediationService& ads = Make();
    // Written as a float although the service stores integers, so only a test for the key's
    // existence can find it.
    store_.SetFloat(AdMediationService::kConsentKey, 1.0f);
    EXPECT_TRUE(ads.ConsentRecorded());
}

// --- snapshot ------------------------------------------------------------

// A short session a race might inherit: a banner, an interstitial the pacing
// refuses and then one it accepts (shown a second later), the player closing
// it, then a rewarded video.
void PlaySession(AdMediationService& ads, float t, std::vector<std::string>& calls) {
    // The exact comparisons work because the times are sums of quarters, which floats hold without
    // error. The caller must step through each quarter, or an action is skipped.
    if (t == 0.25f) ads.Initialise();
    if (t == 0.5f) ads.ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
    // With a cap of two requests the one at 1.5 is refused and the one at 2.0 accepted, to appear
    // at 3.0 after the one-second delay.
    if (t == 1.5f || t == 2.0f) {
        ads.ShowInterstitial([&calls](const std::string& by) { calls.push_back("closed " + by); });
    }
    // Closes the interstitial at 4.5 and the rewarded video at 7.0. Both calls come before their
    // frame's update, which then reports them.
    if (t == 4.5f || t == 7.0f) ads.CloseFullScreenAd(true);
    if (t == 5.0f) {
        ads.ShowRewardedVideo([&calls](bool completed, const std::string& by) {
            calls.push_back("rewarded " + by + (completed ? " completed" : ""));
        });
    }
}

TEST(AdServiceSnapshot, ARestoredServiceCarriesOnAsTheOriginalDoes) {
    AdServiceSettings settings = TestSettings();
    settings.interstitialPresentDelay = 1.0f;
    settings.autoClose = false;
    // Only the number of requests matters here, as the time limit is zero.
    settings.pacing.interstitial = {2, 0.0f};
    // Loads under way, a request counted by the pacing, the interstitial
    // waiting, on screen, closed by the player but not yet reported, and the
    // rewarded video on screen.
    for (float at : {0.75f, 1.75f, 2.5f, 3.5f, 4.5f, 6.0f}) {
        SCOPED_TRACE(at);
        MemoryPreferenceStore store;
        Log log;
        Trace trace;
        trace.SetRecording(true);
        AdMediationService original(store, log, &trace, settings);
        std::vector<std::string> calls;
        float t = kFrame;
        // Stops before the frame at `at`, whose requests are made below without its update.
        for (; t < at; t += kFrame) {
            PlaySession(original, t, calls);
            original.Update(t);
        }
        // Taken between the frame's requests and its update, as a scene load is.
        PlaySession(original, t, calls);
        const AdServiceState state = original.Snapshot();
        // Marks where the original's past ends, so that only what follows is compared with the
        // copy, which starts with nothing.
        const std::size_t eventsBefore = trace.Events().size();
        const std::size_t callsBefore = calls.size();

        // The copy has its own store and trace, so what it knows of the session can come only from
        // the snapshot.
        MemoryPreferenceStore copyStore;
        Trace copyTrace;
        copyTrace.SetRecording(true);
        AdMediationService copy(copyStore, log, &copyTrace, settings);
        std::vector<std::string> copyCalls;
        // Callbacks are handed in anew, as the snapshot was taken without them. These write the
        // same words as PlaySession does but into the copy's own list, so the two lists can be
        // compared.
        copy.Restore(
            state, [&](const std::string& by) { copyCalls.push_back("closed " + by); },
            [&](bool completed, const std::string& by) {
                copyCalls.push_back("rewarded " + by + (completed ? " completed" : ""));
            });
        EXPECT_TRUE(copyTrace.Events().empty()) << "restoring is no event";
        // Restoring and taking a snapshot again must give the same state, so nothing is lost or
        // altered on the way in.
        EXPECT_EQ(copy.Snapshot(), state);

        // The first round only updates, because the requests of this frame were made before the
        // snapshot. Making them twice would, for instance, count one request double in the pacing.
        for (bool first = true; t <= 9.0f; t += kFrame, first = false) {
            if (!first) {
                PlaySession(original, t, calls);
                PlaySession(copy, t, copyCalls);
            }
            original.Update(t);
            copy.Update(t);
        }
        const std::vector<nlohmann::json> after(trace.Events().begin() + eventsBefore,
                                                trace.Events().end());
        EXPECT_EQ(copyTrace.Events(), after);
        EXPECT_EQ(copyCalls, std::vector<std::string>(calls.begin() + callsBefore, calls.end()));
        // Guards against two empty lists passing as equal. The last close comes at 7.0, after the
        // latest snapshot at 6.0.
        EXPECT_FALSE(copyCalls.empty()) << "the session closes ads after every moment";
    }
}

// --- settings and the shared instance -----------------------------------

TEST_F(AdService, UnusableSettingsAreLoggedAndReplaced) {
    // Two settings are made unusable, and each falls back to its own default and leaves one line
    // in the log.
    AdServiceSettings settings = TestSettings();
    settings.loadDelay = -1.0f;
    settings.networks.clear();
    AdMediationService& ads = Make(settings);
    EXPECT_EQ(ads.Settings().loadDelay, AdServiceSettings{}.loadDelay);
    EXPECT_EQ(ads.Settings().networks, AdServiceSettings{}.networks);
    EXPECT_EQ(log_.Lines().size(), 2u);
}

TEST(AdServiceShared, IsInstalledOnceForTheRunAndCanBeReplacedByTests) {
    // The shared service belongs to the whole process, so one left by an earlier test must go
    // first.
    AdMediationService::ResetShared();
    EXPECT_FALSE(AdMediationService::HasShared());
    EXPECT_THROW(AdMediationService::Shared(), std::logic_error);

    // Both must outlive the installed service, which is why the test ends by resetting the shared
    // one while they still exist.
    MemoryPreferenceStore store;
    Log log;
    AdMediationService& installed =
        AdMediationService::InstallShared(std::make_unique<AdMediationService>(store, log));
    EXPECT_EQ(&AdMediationService::Shared(), &installed);
    AdMediationService::Shared().Initialise();
    EXPECT_TRUE(installed.Initialised());

    // The new service takes the old one's place, so `installed` must not be used from here on.
    // Nothing is carried over: the new one has yet to be initialised.
    AdMediationService& replaced =
        AdMediationService::InstallShared(std::make_unique<AdMediationService>(store, log));
    EXPECT_FALSE(AdMediationService::Shared().Initialised());
    EXPECT_EQ(&AdMediationService::Shared(), &replaced);
    AdMediationService::ResetShared();
    EXPECT_FALSE(AdMediationService::HasShared());
}

}  // namespace
}  // namespace lapout
