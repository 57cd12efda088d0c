/*
 * Checks how menu buttons change scenes: UI_Transition starts a fade and asks for the scene when
 * the fade ends, while LevelLoader asks for it within the call. The tests build the components in
 * a MenuFixture world, call operations by name or directly, step game time and then read the
 * world's state and its trace events. Requests ("scene_load_requested") and finished loads
 * ("scene_load") are traced separately, which lets the timing of the request be checked on its
 * own. The last suite adds a rewarded video, which must not disturb the fade or the load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsInitializer.h"
#include "ads/ServicesManager.h"
#include "menu/LevelLoader.h"
#include "menu/UI_Transition.h"
#include "platform/animation/Animator.h"
#include "platform/scene/OperationArgument.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

constexpr float kFrame = static_cast<float>(MenuFixture::kFrame);

// Plain pointers into the scene. The "Transition" object is gone after a scene load, so neither
// pointer may be used from then on.
struct Transition {
    UI_Transition* fade;
    Animator* animator;
};

Transition MakeTransition(MenuFixture& f) {
    GameObject& o = f.world().CreateObject("Transition");
    auto& animator = o.AddComponent<Animator>();
    auto& fade = o.AddComponent<UI_Transition>();
    // No scene file fills this field here, so it is set by hand before the object is created in
    // the world.
    fade.anim = &animator;
    f.Create(o);
    return {&fade, &animator};
}

std::vector<nlohmann::json> LoadRequests(MenuFixture& f) {
    return f.world().trace().EventsNamed("scene_load_requested");
}

// Runs frames until the scene changes, at most `seconds` of game time.
void RunUntilLoaded(MenuFixture& f, float seconds) {
    // Counting loads, rather than comparing scene indices, also notices a load of the scene that
    // is already current. On a timeout the function just returns, so callers must check the
    // outcome.
    const std::uint64_t before = f.world().SceneLoadCount();
    const float until = f.world().Time() + seconds;
    while (f.world().SceneLoadCount() == before && f.world().Time() < until) f.RunFrames(1);
}

// Expects a single request in the whole trace, made in the first frame at or after the end of the
// fade: no earlier than calledAt + kFadeSeconds and less than one frame later. The size check
// returns from this helper only; the calling test goes on.
void ExpectRequestedAfterFade(MenuFixture& f, float calledAt, std::int32_t index) {
    const auto requests = LoadRequests(f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["index"], index);
    const float at = requests[0]["time"].get<float>();
    EXPECT_GE(at, calledAt + UI_Transition::kFadeSeconds);
    EXPECT_LT(at, calledAt + UI_Transition::kFadeSeconds + kFrame);
}

TEST(UI_Transition, LoadLevelFadesAtOnceAndLoadsTheSceneAfterTheFade) {
    MenuFixture f(1, false);
    f.UseBuildOfEmptyScenes(6);
    Transition t = MakeTransition(f);
    f.RunFrames(5);
    const float calledAt = f.world().Time();

    // Goes through the operation name, so the test also covers that the world can find "LoadLevel"
    // and pass it an integer.
    ASSERT_TRUE(f.world().Invoke(*t.fade, "LoadLevel", OperationArgument(std::int32_t{3})));
    EXPECT_EQ(t.animator->TriggerCount("Fade"), 1u);
    // The call only starts the fade; a load pending already would cut it off.
    EXPECT_FALSE(f.world().PendingSceneLoad().has_value());

    // Still the old scene one frame short of the fade's end.
    while (f.world().Time() + kFrame < calledAt + UI_Transition::kFadeSeconds) f.RunFrames(1);
    EXPECT_TRUE(LoadRequests(f).empty());
    EXPECT_EQ(f.world().SceneLoadCount(), 0u);

    RunUntilLoaded(f, 1.0f);
    ExpectRequestedAfterFade(f, calledAt, 3);
    EXPECT_EQ(f.world().CurrentSceneIndex(), 3);
    EXPECT_NE(f.world().FindByName("Scene3"), nullptr);
    // The old scene's objects went with it, the one that ran the fade included.
    EXPECT_EQ(f.world().FindByName("Transition"), nullptr);
    const auto loads = f.world().trace().EventsNamed("scene_load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["file"], "scene3.json");
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct InstantCase {
    std::string name;
    std::string operation;
    OperationArgument argument;
    std::int32_t scene;
};

class LevelLoaderTest : public ::testing::TestWithParam<InstantCase> {};

TEST_P(LevelLoaderTest, AsksForTheSceneInTheSameCall) {
    const InstantCase& c = GetParam();
    MenuFixture f(1, false);
    f.UseBuildOfEmptyScenes(6);
    GameObject& o = f.world().CreateObject("Buttons");
    auto& loader = o.AddComponent<LevelLoader>();
    f.Create(o);
    f.RunFrames(2);

    ASSERT_TRUE(f.world().Invoke(loader, c.operation, c.argument));
    // Checked before a frame runs, so the request must come from the call itself. An empty
    // optional never equals a scene number, so this also fails if nothing was asked for.
    EXPECT_EQ(f.world().PendingSceneLoad(), c.scene);
    EXPECT_TRUE(f.world().trace().EventsNamed("fade").empty());
    f.RunFrames(1);
    EXPECT_EQ(f.world().CurrentSceneIndex(), c.scene);
}

// Reload takes no argument and must ask for scene 0, whatever its name suggests.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelLoaderTest,
    ::testing::Values(InstantCase{"LoadLevel3", "LoadLevel", OperationArgument(std::int32_t{3}), 3},
                      InstantCase{"ReloadGoesToScene0", "Reload", OperationArgument(), 0}),
    [](const ::testing::TestParamInfo<InstantCase>& param) { return param.param.name; });

// Two fades overlap, the second due 0.3 s after the first. The first one's load removes the object
// that runs both, so scene 4 must never be asked for.
TEST(UI_Transition, SecondFadeStartedDuringTheFirstDiesWithTheOldScene) {
    MenuFixture f(1, false);
    f.UseBuildOfEmptyScenes(6);
    Transition t = MakeTransition(f);
    f.RunFrames(1);
    const float firstAt = f.world().Time();
    t.fade->LoadLevel(3);
    // Must stay shorter than the fade, or the first load would come before the second call.
    f.RunFor(0.3f);
    t.fade->LoadLevel(4);
    EXPECT_EQ(t.animator->TriggerCount("Fade"), 2u);

    // Runs on well past the time the second fade would have ended, so a stray second load would
    // show up in the counts below.
    f.RunFor(2.0f);
    ExpectRequestedAfterFade(f, firstAt, 3);
    EXPECT_EQ(f.world().CurrentSceneIndex(), 3);
    EXPECT_EQ(f.world().SceneLoadCount(), 1u);
    const auto landed = f.world().trace().EventsNamed("load_after_fade");
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0]["scene"], 3);
}

// What the rewarded video does must not change when or what the fade loads.
struct RewardedCase {
    std::string name;
    bool facade;          // a ServicesManager exists
    bool serviceStarted;  // the ad service has been initialised, so a video is ready
    bool watchedToEnd;
    std::string closedLine;  // empty: no line at all
};

class RandomFadeWithAdsTest : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RandomFadeWithAdsTest, RewardedRequestComesBeforeTheFadeAndTheLoadStillComesOnTime) {
    const RewardedCase& c = GetParam();
    AdServiceSettings settings = MenuFixture::QuickAds();
    // A single network, so the name in the expected closed line is known.
    settings.networks = {"NetX"};
    settings.rewardedCompletes = c.watchedToEnd;
    MenuFixture f(5, true, settings);
    f.UseBuildOfEmptyScenes(6);
    f.store().SetInt("Next Level", 2);
    if (c.facade) {
        GameObject& services = f.world().CreateObject("Services");
        services.AddComponent<ServicesManager>();
        // Nested under the facade: a case with serviceStarted but no facade would start nothing
        // and fail the readiness check below.
        if (c.serviceStarted) services.AddComponent<AdsInitializer>();
        f.Create(services);
    }
    Transition t = MakeTransition(f);
    // Past the ad load delay, so a started service has a video ready.
    f.RunFor(MenuFixture::kAdLoadDelay + 0.2f);
    ASSERT_EQ(f.ads()->Ready(AdKind::Rewarded), c.serviceStarted);

    std::vector<std::uint32_t> fadesAtRequest;
    // The sink stays registered after the scene change, when the animator is gone, so it holds a
    // Ref and tests it before use.
    Ref<Animator> animator(t.animator);
    // Notes how often "Fade" had been triggered when the ad was requested. A 0 means the request
    // came first; a 1 would mean the fade had already begun.
    f.world().trace().AddSink([&](const nlohmann::json& ev) {
        if (ev["ev"] == "ad_request" && animator)
            fadesAtRequest.push_back(animator->TriggerCount("Fade"));
    });
    const float calledAt = f.world().Time();
    ASSERT_TRUE(f.world().Invoke(*t.fade, "LoadRandomLevel", OperationArgument()));

    EXPECT_EQ(t.animator->TriggerCount("Fade"), 1u);
    // The request depends on the facade alone: it is expected even when no video is ready to show.
    if (c.facade) {
        EXPECT_EQ(fadesAtRequest, std::vector<std::uint32_t>{0u});
        const auto requests = f.world().trace().EventsNamed("ad_request");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["kind"], "rewarded");
    } else {
        EXPECT_TRUE(fadesAtRequest.empty());
    }
    const auto fades = f.world().trace().EventsNamed("fade");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]["scene"], "random");
    // The level is picked at random, so it is read from the fade's event; the request and the
    // final scene must both match it.
    const int level = fades[0]["level"].get<int>();

    RunUntilLoaded(f, 1.0f);
    ExpectRequestedAfterFade(f, calledAt, level);
    EXPECT_EQ(f.world().CurrentSceneIndex(), level);

    // The video outlasts the fade; its closed-callback arrives in the new
    // scene and still finds the facade there.
    f.RunFor(3.0f);
    bool anyClosedLine = false;
    for (const std::string& line : f.world().log().Lines()) {
        // rfind with position 0 matches only at the start of the line, whichever network is named
        // after it.
        anyClosedLine = anyClosedLine || line.rfind("Closed rewarded from: ", 0) == 0;
    }
    if (c.closedLine.empty()) {
        EXPECT_FALSE(anyClosedLine);
    } else {
        EXPECT_TRUE(f.world().log().Contains(c.closedLine));
        // Unlike the "Transition" object, the services object must survive the scene load, or the
        // callback would have nothing to reach.
        EXPECT_NE(f.world().FindByName("Services"), nullptr);
    }
    // Checked again after the video has closed: its callback must not load another scene.
    EXPECT_EQ(f.world().SceneLoadCount(), 1u);
    EXPECT_EQ(f.world().CurrentSceneIndex(), level);
}

// The last two cases expect no closed line for different reasons: in NoVideoReady a request is
// made but there is nothing to show, while in NoFacade no request is made at all. Their
// watchedToEnd value therefore has no effect.
INSTANTIATE_TEST_SUITE_P(
    Video, RandomFadeWithAdsTest,
    ::testing::Values(RewardedCase{"WatchedToEnd", true, true, true,
                                   "Closed rewarded from: NetX -> Completed True"},
                      RewardedCase{"ClosedEarly", true, true, false,
                                   "Closed rewarded from: NetX -> Completed False"},
                      RewardedCase{"NoVideoReady", true, false, true, ""},
                      RewardedCase{"NoFacade", false, false, true, ""}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) { return param.param.name; });

}  // namespace
}  // namespace lapout
