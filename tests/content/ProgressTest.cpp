// Thirty races in a row from a fresh data folder, through the menu's Play
// and the game-over panel's next-race control: every race's win (by the
// human runner or by a computer runner) moves the saved progress one step.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/HeadlessRace.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

struct Saved {
    std::int32_t current = 1;
    std::int32_t next = 2;
    float progress = 0.0f;
};

// The progress rule in 32-bit floats: a win adds 1/next; reaching 0.9
// moves to the next level and starts again from exactly 0.
Saved AfterWins(int wins) {
    Saved s;
    for (int i = 0; i < wins; ++i) {
        const float step = 1.0f / static_cast<float>(s.next);
        float sum = s.progress + step;
        if (sum >= 0.9f) {
            s.current = s.next;
            s.next = s.next + 1;
            sum = 0.0f;
        }
        s.progress = sum;
    }
    return s;
}

struct ProgressCase {
    const char* name;
    bool autoplay;  // on: the human runner wins most races; off: it never jumps and always loses
};

class ThirtyRaces : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ThirtyRaces, AdvanceTheSavedLevelOncePerRace) {
    TempDir data;
    HeadlessRunSettings settings;
    settings.scene = 0;  // the menu, as a player starts
    settings.seed = 11;
    settings.autoplay = GetParam().autoplay;
    settings.races = 30;
    settings.maxSeconds = 30 * 300.0;
    settings.dataDir = data.Path();
    const HeadlessRun run = RunHeadless(settings);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.summary.races, 30) << run.out;
    if (!GetParam().autoplay) {
        EXPECT_EQ(run.summary.wins, 0);
    }

    const Saved expected = AfterWins(30);
    EXPECT_EQ(run.summary.currentLevel, expected.current);
    EXPECT_EQ(run.summary.nextLevel, expected.next);
    EXPECT_EQ(run.summary.progress, expected.progress);

    // What the summary reports is what a later run finds in the folder.
    Log log;
    auto store = SqlitePreferenceStore::Open(data.Path(), log);
    EXPECT_EQ(store->GetInt(prefs::kCurrentLevel, prefs::kCurrentLevelDefault), expected.current);
    EXPECT_EQ(store->GetInt(prefs::kNextLevel, prefs::kNextLevelDefault), expected.next);
    EXPECT_EQ(store->GetFloat(prefs::kProgress, prefs::kProgressDefault), expected.progress);

    // Levels come only from those the progress had opened, capped at 5.
    for (const auto& race : run.summary.results) {
        EXPECT_GE(race.sceneIndex, 1);
        EXPECT_LE(race.sceneIndex, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(WhoeverWins, ThirtyRaces,
                         ::testing::Values(ProgressCase{"Autoplay", true},
                                           ProgressCase{"HumanNeverJumps", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressRule, OurOwnLoopMatchesTheKnownCounts) {
    // Two wins reach level 2, three more level 3: the loop itself is right.
    EXPECT_EQ(AfterWins(1).progress, 0.5f);
    EXPECT_EQ(AfterWins(2).current, 2);
    EXPECT_EQ(AfterWins(5).current, 3);
    EXPECT_EQ(AfterWins(5).progress, 0.0f);
}

}  // namespace
}  // namespace lapout::test
