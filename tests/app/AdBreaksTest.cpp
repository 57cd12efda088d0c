// Where the player meets full-screen ads, read from the trace of headless
// runs from the menu: an interstitial right at its race's decision (behind
// its notice) and never in a countdown or close to another ad; a rewarded
// video only after the player said yes to the intro that names its reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LapoutRun.h"
#include "support/TestWorld.h"
#include "support/TraceEvents.h"

namespace lapout::test {
namespace {

constexpr double kCountdown = 4.0;  // seconds from a level's load to GO

// Headless races from the menu with the normal ad caps, on a data folder of
// their own so that the caps carry from one race to the next.
struct MenuRaces {
    TempDir dir;
    std::filesystem::path trace = dir.Path() / "trace.jsonl";

    LapoutRun Run(const std::string& options, const std::string& inputText = "") {
        std::string input;
        if (!inputText.empty()) input = " --input '" + dir.Write("input.txt", inputText) + "'";
        return LapoutRun::In(dir, "--headless --scene 0 --autoplay " + options + input +
                                      " --trace '" + trace.string() + "' --data-dir '" +
                                      (dir.Path() / "data").string() + "'");
    }
    std::vector<nlohmann::json> Events() const { return TraceEventsOfFile(trace); }
};

bool Is(const nlohmann::json& e, const char* name) {
    return e["ev"] == name;
}

TEST(AdBreaks, TenRacesMeetInterstitialsOnlyAtTheirDecisionAndFarApart) {
    MenuRaces run;
    const LapoutRun o = run.Run("--races 10");
    ASSERT_EQ(o.exitCode, 0) << o.err;

    int scene = -1;
    double sceneLoadedAt = 0.0;
    bool inLevel = false;
    int requestScene = -1;
    double requestedAt = -1.0;
    double lastFullScreen = -1e9;
    bool introAccepted = false;
    int interstitials = 0;
    for (const nlohmann::json& e : run.Events()) {
        const double t = e.value("time", 0.0);
        SCOPED_TRACE(e.dump());
        if (Is(e, "scene_load")) {
            ++scene;
            sceneLoadedAt = t;
            inLevel = e["index"] != 0;
        } else if (Is(e, "ad_request") && e["kind"] == "interstitial") {
            requestScene = scene;
            requestedAt = t;
        } else if (Is(e, "ad_intro_answer")) {
            introAccepted = e["watch"];
        } else if (Is(e, "ad_shown")) {
            EXPECT_GE(t - lastFullScreen, 60.0) << "too soon after the last full-screen ad";
            lastFullScreen = t;
            if (e["kind"] == "rewarded") {
                EXPECT_TRUE(introAccepted) << "a rewarded video nobody said yes to";
                introAccepted = false;
                continue;
            }
            ++interstitials;
            EXPECT_EQ(scene, requestScene) << "in another scene than its race";
            EXPECT_LE(t - requestedAt, 3.0) << "late for its race's decision";
            EXPECT_FALSE(inLevel && t - sceneLoadedAt < kCountdown) << "during a countdown";
        }
    }
    EXPECT_GE(interstitials, 1) << "ten races with the normal caps show some";
}

// "No thanks" loads the level at once with no video; "Watch" plays it, and
// its reward, the gold look, is worn in the races that follow.
TEST(AdBreaks, TheRewardIntroDecidesWhetherAVideoPlays) {
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watch" : "no thanks");
        MenuRaces run;
        // Play once the video has loaded; the answer a frame later.
        const LapoutRun o = run.Run("--races 2 --no-ad-caps",
                                    std::string("240 press Play\n241 press ") +
                                        (watch ? "Watch" : "No thanks") + "\n");
        ASSERT_EQ(o.exitCode, 0) << o.err;
        int intros = 0, videos = 0, looks = 0;
        double answeredAt = -1.0, levelAt = -1.0;
        for (const nlohmann::json& e : run.Events()) {
            if (Is(e, "ad_intro")) {
                ++intros;
                EXPECT_NE(e["reward"].get<std::string>().find("gold"), std::string::npos);
            }
            if (Is(e, "ad_intro_answer")) answeredAt = e["time"];
            if (Is(e, "ad_shown") && e["kind"] == "rewarded") ++videos;
            if (Is(e, "scene_load") && e["index"] != 0 && levelAt < 0.0) levelAt = e["time"];
            if (Is(e, "reward_look")) ++looks;
        }
        EXPECT_EQ(intros, 1);
        EXPECT_EQ(videos, watch ? 1 : 0);
        ASSERT_GE(answeredAt, 0.0);
        EXPECT_LT(levelAt - answeredAt, 1.0) << "the level follows the answer";
        EXPECT_EQ(looks, watch ? 1 : 0) << "the second race wears the reward";
    }
}

// The race explains itself as it runs: the course and the rule while the
// countdown runs (the rule only in the first three races), the lap count,
// and who is out.
TEST(RaceStory, TheLabelsTellTheCourseTheRuleTheLapAndWhoIsOut) {
    MenuRaces run;
    const LapoutRun o = run.Run("--races 4");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    int goals = 0, courses = 0, firstLaps = 0, outs = 0;
    for (const nlohmann::json& e : run.Events()) {
        if (!Is(e, "label")) continue;
        const std::string text = e["text"];
        if (e["object"] == "GoalLine" && text == "Last over the line each lap is out") ++goals;
        if (e["object"] == "CourseLine" && text.rfind("Course ", 0) == 0) ++courses;
        if (e["object"] == "LapLine" && text == "Lap 1 of 5") ++firstLaps;
        if (e["object"] == "CallOut" && text.size() > 8 && text.ends_with(" is out!")) ++outs;
    }
    EXPECT_EQ(goals, 3) << "the rule retires after three races";
    EXPECT_EQ(courses, 4);
    EXPECT_EQ(firstLaps, 4);
    EXPECT_GE(outs, 4);
}

}  // namespace
}  // namespace lapout::test
