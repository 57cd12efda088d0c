// A level-up writes three keys. A kill at any step the write takes on disk
// must leave either the old three values or the new three, never a mix
// ("Current Level" = "Next Level", or the old progress under the new level).
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

#include "menu/PreferenceKeys.h"
#include "menu/SavedProgress.h"
#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/TestWorld.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/KillingVfs.h"

namespace lapout::test {
namespace {

struct Triple {
    std::int32_t current;
    std::int32_t next;
    float progress;
    bool operator==(const Triple&) const = default;
};

Triple Read(PreferenceStore& store) {
    return {store.GetInt(prefs::kCurrentLevel, -1), store.GetInt(prefs::kNextLevel, -1),
            store.GetFloat(prefs::kProgress, -1.0f)};
}

TEST(LevelUpCrash, AKillAtAnyDiskStepLeavesTheOldLevelOrTheNewOne) {
    const Triple before{4, 5, 0.8f};  // one more win (0.2) levels up
    const Triple after{5, 6, 0.0f};
    bool sawBefore = false;
    for (long killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed before disk step " + std::to_string(killAt));
        TempDir dir;
        {
            Log log;
            auto store = SqlitePreferenceStore::Open(dir.Path(), log);
            const PreferenceWrite seed[] = {{prefs::kCurrentLevel, before.current},
                                            {prefs::kNextLevel, before.next},
                                            {prefs::kProgress, before.progress}};
            store->SetGroup(seed);
        }
        const int code = testing::RunInChild([&] {
            testing::KillingVfs::Install();
            Log log;
            auto store = SqlitePreferenceStore::Open(dir.Path(), log);
            if (!store->Persistent()) return 3;
            testing::KillingVfs::Arm(killAt);
            AdvanceProgress(*store);
            return 0;
        });
        ASSERT_TRUE(code == 0 || code == 128 + SIGKILL) << "child ended with " << code;

        Log log;
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0];
        const Triple found = Read(*store);
        if (code == 0) {
            // The write finished before step killAt: every step has been tried.
            EXPECT_EQ(found, after);
            EXPECT_TRUE(sawBefore) << "no kill landed before the commit";
            std::cout << "a level-up takes " << killAt
                      << " steps on disk; a kill before each was tried\n";
            break;
        }
        ASSERT_TRUE(found == before || found == after)
            << "torn level-up: current " << found.current << ", next " << found.next
            << ", progress " << found.progress;
        sawBefore = sawBefore || found == before;
        ASSERT_LT(killAt, 200) << "the write never finished";
    }
}

}  // namespace
}  // namespace lapout::test
