/*
 * Plays wins against preference stores and checks what AdvanceProgress leaves in them. A win adds
 * 1 / "Next Level" to "Progress" in single precision. Once the sum reaches 0.9, the old next level
 * becomes the current one, the next level goes up by one and progress returns to 0. The tests seed
 * a store, advance it and read the keys back, mostly with a fallback of -1 so that a missing key
 * shows up. Floats are compared exactly, so a change in how the sum is rounded fails here.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "menu/PreferenceKeys.h"
#include "menu/SavedProgress.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

// Returns the keys in the order they were written, repeats included, so a test can check both
// which keys a win touches and in what order.
std::vector<std::string> WrittenKeys(const Trace& trace) {
    std::vector<std::string> keys;
    for (const auto& e : trace.EventsNamed("pref_write"))
        keys.push_back(e.at("key").get<std::string>());
    return keys;
}

// Wins from the current state until "Next Level" moves; 0 if it never does.
int WinsToLevelUp(PreferenceStore& store, int limit = 100) {
    // The default stands in for a missing key, so a store that has never levelled up can be
    // counted too.
    const std::int32_t start = store.GetInt(prefs::kNextLevel, prefs::kNextLevelDefault);
    // The limit ends the loop if progress gets stuck. The slowest level in the table needs 37
    // wins, well under 100.
    for (int win = 1; win <= limit; ++win) {
        AdvanceProgress(store);
        if (store.GetInt(prefs::kNextLevel, prefs::kNextLevelDefault) != start) return win;
    }
    return 0;
}

// With no keys stored, the next level counts as 2 and a win is worth 0.5. The first win gives 0.5,
// below 0.9; the second gives 1.0 and levels up to 2, with 3 next.
TEST(SavedProgressTest, FreshStoreLevelsUpOnTheSecondWin) {
    MemoryPreferenceStore store;
    Trace trace;
    trace.SetRecording(true);
    store.SetTrace(&trace);

    AdvanceProgress(store);
    EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), 0.5f);
    EXPECT_FALSE(store.HasKey(prefs::kCurrentLevel));
    EXPECT_FALSE(store.HasKey(prefs::kNextLevel));
    EXPECT_EQ(WrittenKeys(trace), (std::vector<std::string>{prefs::kProgress}));

    // Drops the first win's write, so the list below holds the second win's writes alone.
    trace.Clear();
    AdvanceProgress(store);
    EXPECT_EQ(store.GetInt(prefs::kCurrentLevel, -1), 2);
    EXPECT_EQ(store.GetInt(prefs::kNextLevel, -1), 3);
    // Comparing bits tells +0 from -0, which compare equal as floats.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(prefs::kProgress, -1.0f)), 0u)
        << "exactly +0";
    EXPECT_EQ(WrittenKeys(trace), (std::vector<std::string>{prefs::kCurrentLevel, prefs::kNextLevel,
                                                            prefs::kProgress}));
}

// A third has no exact float, so the sums must match the rounded values 0.33333334 and 0.6666667.
// The third win passes 0.9 and resets progress to 0.
TEST(SavedProgressTest, ThirdsAreSummedInSinglePrecision) {
    MemoryPreferenceStore store;
    store.SetInt(prefs::kNextLevel, 3);
    AdvanceProgress(store);
    EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), 0.33333334f);
    AdvanceProgress(store);
    EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), 0.6666667f);
    AdvanceProgress(store);
    EXPECT_EQ(store.GetInt(prefs::kNextLevel, -1), 4);
    EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), 0.0f);
}

struct Level {
    std::int32_t nextLevel;
    int wins;
};

// Each parameter is a stored next level and the number of wins it takes to leave it, starting with
// no stored progress.
class WinsPerLevelTest : public ::testing::TestWithParam<Level> {};

TEST_P(WinsPerLevelTest, WinsNeededFromProgressZero) {
    MemoryPreferenceStore store;
    store.SetInt(prefs::kNextLevel, GetParam().nextLevel);
    EXPECT_EQ(WinsToLevelUp(store), GetParam().wins);
    // The level just reached is the former next level, not the former current level plus one: no
    // current level was stored here.
    EXPECT_EQ(store.GetInt(prefs::kCurrentLevel, -1), GetParam().nextLevel);
    EXPECT_EQ(store.GetInt(prefs::kNextLevel, -1), GetParam().nextLevel + 1);
    EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), 0.0f);
}

// Up to 9 a level takes as many wins as its number, since 8/9 is still below 0.9. From 10 on the
// threshold saves wins: 10 needs 9 and 11 needs 10, as 9/11 is about 0.82. For 40, 36 steps of
// 0.025 would make 0.9 on paper, but the rounded sum falls short and a 37th win is needed.
INSTANTIATE_TEST_SUITE_P(Table, WinsPerLevelTest,
                         ::testing::Values(Level{2, 2}, Level{3, 3}, Level{4, 4}, Level{5, 5},
                                           Level{6, 6}, Level{7, 7}, Level{8, 8}, Level{9, 9},
                                           Level{10, 9}, Level{11, 10}, Level{20, 18},
                                           Level{30, 27}, Level{40, 37}),
                         [](const auto& p) { return "Next" + std::to_string(p.param.nextLevel); });

TEST(SavedProgressTest, TheThresholdItselfLevelsUpAndTheExcessIsDropped) {
    const float step = 0.1f;  // "Next Level" 10
    // The stored progress whose sum with the step is exactly the threshold.
    float exact = 0.9f - step;
    while (exact + step < 0.9f) exact = std::nextafter(exact, 1.0f);
    while (exact + step > 0.9f) exact = std::nextafter(exact, 0.0f);
    // Guards the search above: without an exact hit, the first case would not test equality with
    // the threshold.
    ASSERT_EQ(exact + step, 0.9f);
    // The closest float below, so the two cases differ by a single rounding step on either side of
    // the threshold.
    const float justBelow = std::nextafter(exact, 0.0f);
    ASSERT_LT(justBelow + step, 0.9f);

    struct Case {
        float stored;
        bool levelsUp;
    };
    // The last case overshoots: 0.85 + 0.1 is about 0.95, and the 0.05 above the threshold must
    // not carry over into the next level.
    for (const Case c : {Case{exact, true}, Case{justBelow, false}, Case{0.85f, true}}) {
        SCOPED_TRACE(c.stored);
        MemoryPreferenceStore store;
        store.SetInt(prefs::kNextLevel, 10);
        store.SetFloat(prefs::kProgress, c.stored);
        AdvanceProgress(store);
        EXPECT_EQ(store.GetInt(prefs::kNextLevel, -1), c.levelsUp ? 11 : 10);
        EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), c.levelsUp ? 0.0f : c.stored + step);
    }
}

// Progress must come back from disk bit for bit, because the 37th win depends on the rounding
// error gathered over the first 36.
TEST(SavedProgressTest, FortyStepsSurviveAReopenedSqliteStore) {
    // Declared before the stores, so the directory is still there when they are destroyed.
    TempDir dir;
    Log log;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        // Without a store that really persists, reopening it would prove nothing.
        ASSERT_TRUE(store->Persistent());
        store->SetInt(prefs::kNextLevel, 40);
        for (int win = 0; win < 36; ++win) AdvanceProgress(*store);
    }
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    // 36 additions of 0.025 end at 0.89999968, just under 0.9, so no level has been written yet.
    EXPECT_EQ(store->GetFloat(prefs::kProgress, -1.0f), 0.89999968f);
    EXPECT_EQ(store->GetInt(prefs::kNextLevel, -1), 40);
    EXPECT_FALSE(store->HasKey(prefs::kCurrentLevel));
    AdvanceProgress(*store);
    EXPECT_EQ(store->GetInt(prefs::kCurrentLevel, -1), 40);
    EXPECT_EQ(store->GetInt(prefs::kNextLevel, -1), 41);
    EXPECT_EQ(store->GetFloat(prefs::kProgress, -1.0f), 0.0f);
}

// Values the game never writes, from a damaged or hand-edited file, are read
// as the nearest value the game could have written. A win that does not level
// up still writes "Progress" only: the damaged level stays as stored.
TEST(SavedProgressTest, DamagedStoredValuesAdvanceAsTheNearestSoundOnes) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::int32_t next;
        float progress;
        std::int32_t wantCurrent;  // -1: not written
        std::int32_t wantNext;     // -1: not written
        float wantProgress;
    };
    // Two rules combine in the row for -1: the level counts as 2, so 0.5 + 0.5 passes the
    // threshold and stores 2 and 3. In the row for 0 the win only reaches 0.5, so the stored 0
    // stays.
    const Case cases[] = {
        {"NaN progress counts as 0", 2, nan, -1, -1, 0.5f},
        {"negative progress counts as 0", 2, -5.0f, -1, -1, 0.5f},
        {"progress at the threshold counts as 0", 4, 0.9f, -1, -1, 0.25f},
        {"progress above 1 counts as 0", 4, 7.0f, -1, -1, 0.25f},
        {"a next level of -1 counts as 2", -1, 0.5f, 2, 3, 0.0f},
        {"a next level of 0 counts as 2", 0, 0.0f, -1, -1, 0.5f},
        {"the largest next level does not overflow", kMax, 0.9f, -1, -1,
         1.0f / static_cast<float>(kMax)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore store;
        const PreferenceWrite seed[] = {{prefs::kNextLevel, c.next},
                                        {prefs::kProgress, c.progress}};
        store.SetGroup(seed);
        AdvanceProgress(store);
        EXPECT_EQ(store.GetInt(prefs::kCurrentLevel, -1), c.wantCurrent);
        // When no level-up is expected, the damaged value itself must still be there, not a
        // repaired one.
        EXPECT_EQ(store.GetInt(prefs::kNextLevel, -1), c.wantNext == -1 ? c.next : c.wantNext);
        EXPECT_EQ(store.GetFloat(prefs::kProgress, -1.0f), c.wantProgress);
    }
}

// The default is returned only while the key is missing; once a name has been written, the stored
// one is read back.
TEST(SavedProgressTest, AnEmptySavedNameReadsBackEmpty) {
    MemoryPreferenceStore store;
    EXPECT_EQ(store.GetString(prefs::kPlayerName, prefs::kPlayerNameDefault), "Player1");
    store.SetString(prefs::kPlayerName, "");
    EXPECT_EQ(store.GetString(prefs::kPlayerName, prefs::kPlayerNameDefault), "");
}

}  // namespace
}  // namespace lapout::test
