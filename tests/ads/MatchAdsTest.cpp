#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsInitializer.h"
#include "ads/ServicesManager.h"
#include "platform/ads/AdMediationService.h"
#include "support/MenuFixture.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

// A race scene wired to a running local ad service, as the game runs it.
struct AdRace {
    RaceFixture race;
    std::unique_ptr<AdMediationService> ads;
    HookToken upkeep;

    explicit AdRace(const std::vector<RaceRunner>& runners) : race(runners) {
        ads = std::make_unique<AdMediationService>(race.prefs(), race.world().log(),
                                                   &race.world().trace(),
                                                   lapout::testing::MenuFixture::QuickAds());
        race.world().services().ads = ads.get();
        upkeep = race.world().AddFrameHook([this](World& w) { ads->Update(w.Time()); });
    }

    void AddFacade(bool withInitializer) {
        GameObject& o = race.world().CreateObject("Services");
        std::vector<Component*> created{&o.AddComponent<ServicesManager>()};
        if (withInitializer) created.push_back(&o.AddComponent<AdsInitializer>());
        race.world().RunCreation(created);
    }

    int ClosedInterstitialLines() {
        int n = 0;
        for (const std::string& line : race.world().log().Lines()) {
            n += line.rfind("Interstitial closed from: ", 0) == 0 &&
                         line.ends_with(" -> Resume Game ")
                     ? 1
                     : 0;
        }
        return n;
    }
};

// The human runner's loss and the computer runner's later win each end a
// match for the game, so both interstitials reach the service and are shown.
TEST(MatchAds, HumanOutThenComputerWinShowsTwoInterstitials) {
    AdRace r({{"A"}, {"Me", true}, {"C"}});
    r.AddFacade(true);
    r.race.RunFor(5.0f);
    r.race.Cross("A");
    r.race.Cross("C");  // lap 1 closes: Me is out
    ASSERT_EQ(r.race.world().trace().EventsNamed("loss").size(), 1u);
    r.race.RunFor(2.0f);  // the first ad has closed and the next one loaded
    EXPECT_EQ(r.ClosedInterstitialLines(), 1);

    r.race.Cross("C");  // lap 2: A is out, C wins
    r.race.RunFor(2.0f);
    ASSERT_EQ(r.race.TracedNames("win"), (std::vector<std::string>{"C"}));
    EXPECT_EQ(r.ClosedInterstitialLines(), 2);
    EXPECT_EQ(r.race.LogCount("Interstitial closed from: LocalNetA -> Resume Game "), 1);
    EXPECT_EQ(r.race.LogCount("Interstitial closed from: LocalNetB -> Resume Game "), 1);
}

class RaceUpkeepTest : public ::testing::TestWithParam<bool> {};

// The race never starts the service by itself before an answer exists; once
// one does, only the first of its per-frame initialise requests acts.
TEST_P(RaceUpkeepTest, BannerEveryFrameAndInitialisationOnlyWithAnAnswer) {
    const bool answered = GetParam();
    AdRace r({{"A"}, {"Me", true}});
    if (answered) r.race.prefs().SetInt(AdMediationService::kConsentKey, 2);
    r.AddFacade(false);
    r.race.RunFor(2.0f);
    EXPECT_EQ(r.ads->Initialised(), answered);
    EXPECT_EQ(r.race.world().trace().EventsNamed("ad_init").size(), answered ? 1u : 0u);
    EXPECT_EQ(r.ads->BannerVisible(), answered);
    EXPECT_EQ(r.ads->BannerLoads(), answered ? 1 : 0);
    EXPECT_FALSE(r.ads->Personalised());
}

INSTANTIATE_TEST_SUITE_P(Consent, RaceUpkeepTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Answered" : "Unanswered";
                         });

}  // namespace
}  // namespace lapout::test
