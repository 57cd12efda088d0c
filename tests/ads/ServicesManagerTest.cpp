/*
 * Exercises the ads facade against a local ad service with short delays, mostly by comparing the
 * log lines written when an ad closes. The facade needs a started service and a loaded ad before a
 * request has any effect, so the helper adds an initializer and lets the load delay pass. Other
 * tests leave out one of those conditions, or follow the shared instance through creation,
 * destruction and a scene load.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsInitializer.h"
#include "ads/ServicesManager.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

// A started facade with a ready interstitial and rewarded video.
ServicesManager& StartFacade(MenuFixture& f) {
    GameObject& o = f.world().CreateObject("Services");
    auto& facade = o.AddComponent<ServicesManager>();
    // Both components are attached before Create runs, and the initializer then starts the service
    // on the first frame.
    o.AddComponent<AdsInitializer>();
    f.Create(o);
    // The extra 0.1 s carries the clock past the load delay, so the ads are ready when the facade
    // is returned.
    f.RunFor(MenuFixture::kAdLoadDelay + 0.1f);
    return facade;
}

struct LineCase {
    std::string name;
    std::string advertiser;
    // Feeds rewardedCompletes, so it changes only the rewarded line; the interstitial line is the
    // same either way.
    bool watchedToEnd;
    std::string interstitialLine;
    std::string rewardedLine;
};

class ClosedLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClosedLineTest, ClosedAdsLogTheirLineLetterForLetter) {
    const LineCase& c = GetParam();
    AdServiceSettings settings = MenuFixture::QuickAds();
    // With a single network the advertiser in the expected lines is fixed.
    settings.networks = {c.advertiser};
    settings.rewardedCompletes = c.watchedToEnd;
    MenuFixture f(1, true, settings);
    ServicesManager& facade = StartFacade(f);
    // Start-up lines are dropped so that the comparisons below can demand exactly one line.
    f.world().log().Clear();

    facade.ShowInterstitial();
    EXPECT_TRUE(f.world().log().Lines().empty())
        << "the line comes when the ad closes, not when it is asked for";
    f.RunFor(2.0f);
    EXPECT_EQ(f.world().log().Lines(), std::vector<std::string>{c.interstitialLine});

    f.world().log().Clear();
    facade.ShowRewardedVideoAd();
    f.RunFor(3.0f);
    EXPECT_EQ(f.world().log().Lines(), std::vector<std::string>{c.rewardedLine});
}

// The "Spaces" case shows that names are not trimmed: " Ad Net 7 " leaves two spaces after the
// colon and two before the arrow. The interstitial line also ends in a space, while the rewarded
// line does not.
INSTANTIATE_TEST_SUITE_P(
    Advertisers, ClosedLineTest,
    ::testing::Values(LineCase{"Plain", "NetX", true,
                               "Interstitial closed from: NetX -> Resume Game ",
                               "Closed rewarded from: NetX -> Completed True"},
                      LineCase{"SkippedVideo", "NetX", false,
                               "Interstitial closed from: NetX -> Resume Game ",
                               "Closed rewarded from: NetX -> Completed False"},
                      LineCase{"Spaces", " Ad Net 7 ", true,
                               "Interstitial closed from:  Ad Net 7  -> Resume Game ",
                               "Closed rewarded from:  Ad Net 7  -> Completed True"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(ServicesManager, LastCreatedIsTheInstanceAndADestroyedOneIsAbsent) {
    MenuFixture f;
    auto& first = f.world().CreateObject("First").AddComponent<ServicesManager>();
    f.Create(first.gameObject());
    EXPECT_EQ(ServicesManager::instance.Get(), &first);
    auto& second = f.world().CreateObject("Second").AddComponent<ServicesManager>();
    f.Create(second.gameObject());
    EXPECT_EQ(ServicesManager::instance.Get(), &second);

    f.world().Destroy(second.gameObject());
    f.RunFrames(1);
    // The first facade still exists, but the instance does not fall back to it.
    EXPECT_EQ(ServicesManager::instance.Get(), nullptr);
}

TEST(ServicesManager, SurvivesASceneLoadAndTheClosedCallbackStillLogs) {
    MenuFixture f;
    f.UseBuildOfEmptyScenes(3);
    ServicesManager& facade = StartFacade(f);
    facade.ShowInterstitial();
    // The load is requested while the interstitial is still open, so the ad closes only after the
    // scene has changed.
    f.world().LoadScene(1);
    f.RunFrames(1);
    ASSERT_EQ(f.world().CurrentSceneIndex(), 1);
    ASSERT_EQ(ServicesManager::instance.Get(), &facade);

    f.RunFor(2.0f);
    EXPECT_TRUE(f.world().log().Contains("Interstitial closed from: LocalNetA -> Resume Game "));
    EXPECT_NE(f.world().FindByName("Services"), nullptr);
}

TEST(ServicesManager, RequestsWithoutAReadyAdOrWithoutAServiceChangeNothing) {
    MenuFixture f;
    GameObject& o = f.world().CreateObject("Services");
    auto& facade = o.AddComponent<ServicesManager>();
    f.Create(o);
    // No initializer is attached and no answer is stored, so these frames leave the service
    // unstarted.
    f.RunFrames(2);
    facade.ShowInterstitial();  // the service was never started
    facade.ShowRewardedVideoAd();
    f.RunFor(3.0f);
    EXPECT_TRUE(f.world().log().Lines().empty());

    MenuFixture bare(1, /*withAds=*/false);
    auto& lone = bare.world().CreateObject("Services").AddComponent<ServicesManager>();
    bare.Create(lone.gameObject());
    lone.ShowInterstitial();
    lone.ShowRewardedVideoAd();
    const auto requests = bare.world().trace().EventsNamed("ad_request");
    ASSERT_EQ(requests.size(), 2u);
    // The request is traced even without a service, marked false, while the log stays empty.
    EXPECT_EQ(requests[0]["service"], false);
    EXPECT_TRUE(bare.world().log().Lines().empty());
}

TEST(AdsInitializer, StartsTheServiceOnTheFirstFrameWhateverTheConsent) {
    MenuFixture f;
    GameObject& o = f.world().CreateObject("Start");
    o.AddComponent<AdsInitializer>();
    f.Create(o);
    // Creation alone must not start the service; the start belongs to the first frame.
    EXPECT_FALSE(f.ads()->Initialised());
    f.RunFrames(1);
    EXPECT_TRUE(f.ads()->Initialised());
    EXPECT_FALSE(f.ads()->Personalised());
    // Starting without an answer must not write one, or the menu would take the question as
    // settled.
    EXPECT_FALSE(f.store().HasKey(AdMediationService::kConsentKey));
}

}  // namespace
}  // namespace lapout
