/*
 * Drives whole races through the countdown, the win, the loss and the game over panel, and checks
 * what the match controller does at each stage. RaceFixture builds the race; the tests advance it
 * by frames or seconds, make runners cross the finish or call the controller directly, then read
 * components, panels, preferences and the trace. Order is judged by the trace, so several tests
 * clear it just before the step they examine. Ad requests are seen there too, once a
 * ServicesManager has been added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ads/ServicesManager.h"
#include "menu/PreferenceKeys.h"
#include "platform/ads/AdMediationService.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "race/CameraController.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"
#include "runner/CharacterMovement.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

CharacterMovement& Movement(RaceFixture& race, const std::string& name) {
    return *race.Runner(name)->GetComponent<CharacterMovement>();
}

int InterstitialRequests(World& world) {
    int n = 0;
    // Filters by kind, because requests for other sorts of ad may share the same event name.
    for (const auto& e : world.trace().EventsNamed("ad_request"))
        n += e.at("kind") == "interstitial" ? 1 : 0;
    return n;
}

// Without this object a race makes no interstitial requests, so the tests that count them or check
// their order call it before running the race.
void AddAdFacade(World& world) {
    auto& facade = world.CreateObject("Services").AddComponent<ServicesManager>();
    world.RunCreation({&facade});
}

TEST(GameManagerTest, RunnersStayFrozenForTheCountdownThenStartWithinHalfASecond) {
    RaceFixture race({{"A"}, {"B"}, {"C"}});
    // 3.9 s is just short of the 4 s countdown and 4.1 s just past it; the last 0.5 s brings the
    // clock to 4.6 s, beyond the longest start delay at 4.5 s.
    race.RunFor(3.9f);
    for (const char* r : {"A", "B", "C"}) EXPECT_TRUE(Movement(race, r).IsFrozen()) << r;
    EXPECT_TRUE(race.world().trace().EventsNamed("race_start").empty());
    race.RunFor(0.2f);
    ASSERT_EQ(race.world().trace().EventsNamed("race_start").size(), 1u);
    race.RunFor(0.5f);
    for (const char* r : {"A", "B", "C"}) EXPECT_FALSE(Movement(race, r).IsFrozen()) << r;
}

// When the countdown ends each runner draws its own delay, in the order the
// match controller lists them. The draws are foreseen with a copy of the
// generator taken as the countdown's last frame begins (nothing else draws in
// that frame), and each runner must come free on the first frame at or after
// its own draw.
TEST(GameManagerTest, EachRunnerWaitsItsOwnDelayDrawnInListOrder) {
    RaceFixture race({{"A"}, {"B"}, {"C"}}, 3);
    Random atFrameStart = race.world().random();
    // Overwrites the copy as each frame begins, so that after a frame has run it still holds the
    // generator's state from before that frame's draws.
    const HookToken sampled =
        race.world().AddFrameHook([&atFrameStart](World& w) { atFrameStart = w.random(); });
    float startedAt = -1.0f;
    Random foreseen;
    std::map<std::string, float> releasedAt;
    // The limit of 360 frames makes a runner that never comes free fail the size check below
    // instead of hanging the test.
    for (int frame = 0; frame < 6 * 60 && releasedAt.size() < 3; ++frame) {
        race.Frames(1);
        if (startedAt < 0.0f && !race.world().trace().EventsNamed("race_start").empty()) {
            startedAt = race.world().Time();
            // Taken once, in the first frame that shows race_start. Later frames go on overwriting
            // atFrameStart, so a copy made after the loop would be too late to foresee the draws.
            foreseen = atFrameStart;
        }
        for (const char* name : {"A", "B", "C"}) {
            // The contains check keeps the first free frame; without it the time would move on
            // with every later frame.
            if (!Movement(race, name).IsFrozen() && !releasedAt.contains(name))
                releasedAt[name] = race.world().Time();
        }
    }
    ASSERT_GE(startedAt, 4.0f);
    ASSERT_EQ(releasedAt.size(), 3u);

    std::vector<float> delays;
    for (const Ref<CharacterMovement>& runner : race.match().Runners()) {
        const std::string name = runner->gameObject().Name();
        // One draw per runner, in the order of Runners(). Any extra or skipped draw here would
        // shift the delays of the runners after it.
        const float delay = foreseen.Range(0.0f, 0.5f);
        delays.push_back(delay);
        const float due = startedAt + delay;
        EXPECT_GE(releasedAt[name], due) << name;
        // A release can only be seen on a frame boundary, so it may lag the due time by up to one
        // frame; the 1e-4 absorbs float rounding.
        EXPECT_LT(releasedAt[name] - due, static_cast<float>(RaceFixture::kFrame) + 1e-4f) << name;
    }
    // The seed's delays lie frames apart, so a different order would show.
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_GT(std::abs(delays[0] - delays[2]), 3.0f * static_cast<float>(RaceFixture::kFrame));
}

// The interstitial is asked for first; freezing, dancing, the camera, the
// progress and the win effect all happen inside the call; only the panel waits.
TEST(GameManagerTest, PlayerWonAsksForTheAdFirstAndRunsTheWinStepsInsideTheCall) {
    RaceFixture race({{"A"}, {"B"}});
    AddAdFacade(race.world());
    // 5 s is past the 4 s countdown plus the longest delay of 0.5 s, so the winner is already
    // running and the freeze checked below comes from the win.
    race.RunFor(5.0f);
    // Drops the events of the start, so that index 0 below is the first thing PlayerWon causes.
    race.world().trace().Clear();
    CharacterMovement& winner = Movement(race, "B");
    ASSERT_FALSE(winner.IsFrozen());
    race.match().PlayerWon(winner);

    EXPECT_TRUE(winner.IsFrozen());
    EXPECT_EQ(winner.gameObject().Yaw(), 180.0f);
    EXPECT_EQ(winner.gameObject().GetComponent<Animator>()->TriggerCount("Dance"), 1u);
    EXPECT_TRUE(race.camera().FocusOnPlayer());
    // The fallback of -1 can't be mistaken for a stored progress, so a missing key fails here as
    // well.
    EXPECT_EQ(race.prefs().GetFloat(prefs::kProgress, -1.0f), 0.5f);
    EXPECT_NE(race.world().FindByName("WinEffect"), nullptr);
    EXPECT_FALSE(race.gameOverPanel().ActiveSelf());
    const auto& events = race.world().trace().Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].at("ev"), "ad_request");
    EXPECT_EQ(events[1].at("ev"), "win");
}

TEST(GameManagerTest, PlayerLostAsksForTheAdFirstThenShowsTheGameOverPanel) {
    RaceFixture race({{"A"}, {"Me", true}});
    AddAdFacade(race.world());
    race.RunFor(5.0f);
    race.world().trace().Clear();
    race.match().PlayerLost();
    // The full list is compared, not just its start, so an extra or repeated event fails the test
    // too.
    std::vector<std::string> names;
    for (const auto& e : race.world().trace().Events())
        names.push_back(e.at("ev").get<std::string>());
    // The panel's label then says what happened.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_request", "loss", "game_over", "label"}));
    EXPECT_TRUE(race.camera().FocusOnPlayer());
    EXPECT_TRUE(race.gameOverPanel().ActiveSelf());
    EXPECT_FALSE(Movement(race, "A").IsFrozen());
}

TEST(GameManagerTest, WinSequenceRunsAtOnceAndShowsTheGameOverPanelTwoSecondsLater) {
    RaceFixture race({{"A"}, {"B"}});
    AddAdFacade(race.world());
    race.RunFor(5.0f);  // past the countdown: the winner is running when it wins
    ASSERT_FALSE(Movement(race, "B").IsFrozen());
    race.Cross("B");
    // Crossing only closes the lap; the win is declared by the referee's periodic check, so enough
    // frames must pass to include one.
    race.Frames(RaceFixture::kFramesSpanningACheck);  // the check that names B

    const CharacterMovement& winner = Movement(race, "B");
    EXPECT_TRUE(winner.IsFrozen());
    EXPECT_EQ(winner.gameObject().Yaw(), 180.0f);
    EXPECT_TRUE(race.camera().FocusOnPlayer());
    EXPECT_EQ(race.prefs().GetFloat(prefs::kProgress, -1.0f), 0.5f);
    EXPECT_EQ(InterstitialRequests(race.world()), 1);
    GameObject* effect = race.world().FindByName("WinEffect");
    ASSERT_NE(effect, nullptr);
    // The effect belongs at the finish object, not at the winner, and doesn't take over the
    // winner's half turn.
    EXPECT_EQ(effect->Position(), race.world().FindWithTag("Finish")->Position());
    EXPECT_EQ(effect->Yaw(), 0.0f);
    EXPECT_FALSE(race.gameOverPanel().ActiveSelf());

    // Brackets the two-second delay: the panel is still hidden after 1.9 s and shown after 2.05 s.
    // The count starts after the check frames, so the win itself may lie slightly earlier.
    race.RunFor(1.9f);
    EXPECT_FALSE(race.gameOverPanel().ActiveSelf());
    race.RunFor(0.15f);
    EXPECT_TRUE(race.gameOverPanel().ActiveSelf());
    EXPECT_FALSE(race.rosterPanel().ActiveSelf());
}

TEST(GameManagerTest, TheHumanRunnersLossEndsItsMatchAtOnceButTheRaceGoesOn) {
    RaceFixture race({{"A"}, {"Me", true}, {"C"}});
    AddAdFacade(race.world());
    race.RunFor(5.0f);
    race.Cross("A");
    // With three runners listed, two crossings close the lap, and the one without a crossing goes
    // out.
    race.Cross("C");  // lap 1 closes: Me is out

    EXPECT_EQ(race.world().trace().EventsNamed("loss").size(), 1u);
    EXPECT_TRUE(race.camera().FocusOnPlayer());
    EXPECT_TRUE(race.gameOverPanel().ActiveSelf());
    EXPECT_FALSE(race.rosterPanel().ActiveSelf());
    EXPECT_FALSE(Movement(race, "A").IsFrozen());
    EXPECT_FALSE(Movement(race, "C").IsFrozen());
    EXPECT_FALSE(race.prefs().HasKey(prefs::kProgress));
    EXPECT_EQ(InterstitialRequests(race.world()), 1);

    // Lets the check take Me off the list. With two entries left, a single crossing then closes
    // lap 2; with three it would take two.
    race.Frames(RaceFixture::kFramesSpanningACheck);
    race.Cross("C");  // lap 2: A is out, C is the last one left
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(race.TracedNames("win"), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(Movement(race, "C").IsFrozen());
    EXPECT_EQ(race.prefs().GetFloat(prefs::kProgress, -1.0f), 0.5f);
    // One request came from the human runner's loss, the second from C's win.
    EXPECT_EQ(InterstitialRequests(race.world()), 2);
    EXPECT_EQ(race.Board(), (std::vector<std::string>{"1. C", "2. A", "3. Me"}));

    const float winTime = race.world().trace().EventsNamed("win").at(0).at("time").get<float>();
    race.RunFor(2.1f);
    const auto gameOvers = race.world().trace().EventsNamed("game_over");
    // The first game_over came with the loss, at once; the second follows the win. The panel is
    // already open by then, so only the trace can show the second one.
    ASSERT_EQ(gameOvers.size(), 2u);
    // Allows one and a half frames at 60 per second, 0.025 s, since the delay can only end on a
    // frame.
    EXPECT_NEAR(gameOvers[1].at("time").get<float>() - winTime, 2.0f, 1.5f / 60.0f);
    EXPECT_TRUE(race.gameOverPanel().ActiveSelf());
}

// What the headless summary, replays and online play read: the phases in
// order and the places from the top.
TEST(GameManagerTest, PublishesTheRaceResultPhaseByPhase) {
    RaceFixture race({{"A"}, {"Me", true}, {"C"}});
    // Held by reference, so the checks below see the controller's updates without asking for the
    // result again.
    const RaceResult& result = race.match().Result();
    race.Frames(1);
    EXPECT_EQ(result.phase, RacePhase::Countdown);
    race.RunFor(4.1f);
    EXPECT_EQ(result.phase, RacePhase::Racing);

    race.Cross("A");
    race.Cross("C");  // lap 1 closes: the human runner is out
    EXPECT_TRUE(result.humanOut);
    EXPECT_EQ(result.phase, RacePhase::Racing) << "a loss does not end the race";
    race.Frames(RaceFixture::kFramesSpanningACheck);
    race.Cross("C");  // lap 2: A is out, C wins
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(result.phase, RacePhase::Won);
    EXPECT_EQ(result.winner, "C");
    EXPECT_FALSE(result.humanWon);
    race.RunFor(2.1f);
    EXPECT_EQ(result.phase, RacePhase::Over);

    ASSERT_EQ(result.standings.size(), 3u);
    const std::vector<std::pair<std::int32_t, std::string>> expected{{1, "C"}, {2, "A"}, {3, "Me"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.standings[i].place, expected[i].first) << i;
        EXPECT_EQ(result.standings[i].name, expected[i].second) << i;
        // Just the last row, Me in place 3, may carry the human mark.
        EXPECT_EQ(result.standings[i].human, i == 2) << i;
    }
}

TEST(GameManagerTest, AHumanWinnerIsFoundByTag) {
    RaceFixture race({{"Me", true}, {"B"}});
    // One frame is enough here: crossings count during the countdown too, so the test needn't wait
    // for the runners to start.
    race.Frames(1);
    race.Cross("Me");
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_TRUE(race.match().Result().humanWon);
    EXPECT_EQ(race.match().Result().winner, "Me");
}

TEST(GameManagerTest, WithoutAnAdFacadeTheSequencesGoOnUnchanged) {
    RaceFixture race({{"A"}, {"B"}});
    race.Frames(1);
    race.Cross("A");
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(InterstitialRequests(race.world()), 0);
    EXPECT_EQ(race.TracedNames("win"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(race.prefs().GetFloat(prefs::kProgress, -1.0f), 0.5f);
}

// The parameter tells whether consent is recorded before the first frame.
class AdUpkeepTest : public ::testing::TestWithParam<bool> {};

TEST_P(AdUpkeepTest, BannerIsAskedForEveryFrameAndTheServiceStartsOnlyOnceConsentIsRecorded) {
    const bool consentRecorded = GetParam();
    RaceFixture race({{"A"}, {"B"}});
    AdServiceSettings settings;
    // Shorter than the 1 s run below, so a banner asked for in the first frames has finished
    // loading when visibility is checked.
    settings.loadDelay = 0.5f;
    AdMediationService ads(race.prefs(), race.world().log(), &race.world().trace(), settings);
    if (consentRecorded) ads.RecordConsent(true);
    race.world().services().ads = &ads;
    const HookToken upkeep = race.world().AddFrameHook([&ads](World& w) { ads.Update(w.Time()); });

    race.Frames(1);
    EXPECT_EQ(ads.Initialised(), consentRecorded);
    race.RunFor(1.0f);
    EXPECT_EQ(ads.BannerVisible(), consentRecorded);
    // Without consent no banner is shown, so there is none to look at through CurrentBanner().
    if (consentRecorded) {
        EXPECT_EQ(ads.CurrentBanner()->position, BannerPosition::Bottom);
        EXPECT_EQ(ads.CurrentBanner()->size, BannerSize::FullWidthAdaptive);
        EXPECT_EQ(ads.BannerLoads(), 1) << "the banner held is shown again, not loaded again";
        EXPECT_EQ(race.world().trace().EventsNamed("ad_init").size(), 1u);
    }
    // ads is declared after race and so is destroyed before it; clearing the pointer keeps the
    // world from holding a dangling one while it is torn down.
    race.world().services().ads = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Consent, AdUpkeepTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Recorded" : "NotRecorded"; });

}  // namespace
}  // namespace lapout::test
