/*
 * Runs ChangedSetting's savers against an in-memory store that counts writes, and checks that a
 * save reaches the store only when it would change what is held. Each case prepares the key, saves
 * once and compares the count before and after.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frontend/ChangedSetting.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

struct CountingStore : MemoryPreferenceStore {
    int writes = 0;
    // A save is counted only if it arrives through this call. Passing the group on keeps the store
    // working; otherwise a prepared value would be missing when the saver looks for it.
    void SetGroup(std::span<const PreferenceWrite> group) override {
        ++writes;
        MemoryPreferenceStore::SetGroup(group);
    }
};

// Saving what is already stored writes nothing; anything else is written,
// a value of another type under the key included.
TEST(ChangedSetting, WritesOnlyWhatTheStoreDoesNotHold) {
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> before;
        std::function<void(PreferenceStore&)> save;
        bool written;
    };
    // The missing int is saved as 0, so a default of 0 must not pass for a stored value. An int 1
    // under the key likewise doesn't count as the float 1.0.
    const Case cases[] = {
        {"int, missing", [](PreferenceStore&) {},
         [](PreferenceStore& s) { ChangedSetting::SetInt(s, "k", 0); }, true},
        {"int, same", [](PreferenceStore& s) { s.SetInt("k", 0); },
         [](PreferenceStore& s) { ChangedSetting::SetInt(s, "k", 0); }, false},
        {"int, other", [](PreferenceStore& s) { s.SetInt("k", 1); },
         [](PreferenceStore& s) { ChangedSetting::SetInt(s, "k", 0); }, true},
        {"int over a string", [](PreferenceStore& s) { s.SetString("k", "-1"); },
         [](PreferenceStore& s) { ChangedSetting::SetInt(s, "k", -1); }, true},
        {"float, missing", [](PreferenceStore&) {},
         [](PreferenceStore& s) { ChangedSetting::SetFloat(s, "k", 0.5f); }, true},
        {"float, same", [](PreferenceStore& s) { s.SetFloat("k", 0.5f); },
         [](PreferenceStore& s) { ChangedSetting::SetFloat(s, "k", 0.5f); }, false},
        {"float, other", [](PreferenceStore& s) { s.SetFloat("k", 0.25f); },
         [](PreferenceStore& s) { ChangedSetting::SetFloat(s, "k", 0.5f); }, true},
        {"float over an int", [](PreferenceStore& s) { s.SetInt("k", 1); },
         [](PreferenceStore& s) { ChangedSetting::SetFloat(s, "k", 1.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingStore store;
        c.before(store);
        // Preparing the key may itself count as a write, so only the difference belongs to the
        // save.
        const int before = store.writes;
        c.save(store);
        EXPECT_EQ(store.writes - before, c.written ? 1 : 0);
    }
}

}  // namespace
}  // namespace lapout
