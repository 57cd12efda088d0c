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

    // From a fresh store, "Next Level" n takes n wins for n up to 9:
    // 2 + 3 + 4 + 5 + 6 + 7 = 27 wins reach level 7, and three eighths follow.
    constexpr std::int32_t kCurrent = 7;
    constexpr std::int32_t kNext = 8;
    constexpr float kProgress = 0.375f;
    EXPECT_EQ(run.summary.currentLevel, kCurrent);
    EXPECT_EQ(run.summary.nextLevel, kNext);
    EXPECT_EQ(run.summary.progress, kProgress);

    // What the summary reports is what a later run finds in the folder.
    Log log;
    auto store = SqlitePreferenceStore::Open(data.Path(), log);
    EXPECT_EQ(store->GetInt(prefs::kCurrentLevel, prefs::kCurrentLevelDefault), kCurrent);
    EXPECT_EQ(store->GetInt(prefs::kNextLevel, prefs::kNextLevelDefault), kNext);
    EXPECT_EQ(store->GetFloat(prefs::kProgress, prefs::kProgressDefault), kProgress);

    // Levels come only from those the progress had opened, capped at 5: the
    // race after w wins draws from 1 to "Next Level", which is 2 before the
    // 2nd win, 3 before the 5th and 4 before the 9th.
    ASSERT_EQ(run.summary.results.size(), 30u);
    for (int wins = 0; wins < 30; ++wins) {
        const std::int32_t opened = wins < 2 ? 2 : wins < 5 ? 3 : wins < 9 ? 4 : 5;
        SCOPED_TRACE("race after " + std::to_string(wins) + " wins");
        EXPECT_GE(run.summary.results[wins].sceneIndex, 1);
        EXPECT_LE(run.summary.results[wins].sceneIndex, opened);
    }
}

INSTANTIATE_TEST_SUITE_P(WhoeverWins, ThirtyRaces,
                         ::testing::Values(ProgressCase{"Autoplay", true},
                                           ProgressCase{"HumanNeverJumps", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lapout::test
