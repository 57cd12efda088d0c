// Behaviour both store kinds share: typed reads with defaults, one type per
// key, and a trace event for every write that was kept.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/FileTextStorage.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TextPreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

// Runs one set of tests against the memory, SQLite and text file stores, using only the
// PreferenceStore interface. Each StoreKind pairs a name, which becomes the suffix of the test
// names, with a factory that builds a store from a folder and a log. The fixture calls that
// factory in SetUp, so each test body starts with a new folder and a store no other test has
// written to. The list at the end of the file binds the three kinds to the tests.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path& dir, Log& log)>
        make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store_ = GetParam().make(dir_.Path(), log_); }

    // Members are destroyed in reverse order, so the store goes first, while the log and the
    // folder it was built with still exist. Keep store_ last.
    testing::TempDir dir_;
    Log log_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreContract, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(store_->GetInt("Next Level", 2), 2);
    EXPECT_EQ(store_->GetFloat("Progress", 0.25f), 0.25f);
    EXPECT_EQ(store_->GetString("PlayerName", "Player1"), "Player1");
    EXPECT_FALSE(store_->HasKey("Next Level"));
}

TEST_P(PreferenceStoreContract, WrittenValuesComeBackWhateverTheDefault) {
    store_->SetInt("Current Level", -7);
    store_->SetFloat("Progress", 0.33333334f);
    // An empty string is a real value: the read below must give "" and not "Player1", and HasKey
    // must be true.
    store_->SetString("PlayerName", "");
    EXPECT_EQ(store_->GetInt("Current Level", 1), -7);
    // Comparing bits shows a store that rounds through short decimal text: 0.33333334f is exactly
    // 0x3EAAAAAB.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->GetFloat("Progress", 0.0f)), 0x3EAAAAABu);
    EXPECT_EQ(store_->GetString("PlayerName", "Player1"), "");
    EXPECT_TRUE(store_->HasKey("PlayerName"));
}

TEST_P(PreferenceStoreContract, ReadingAsAnotherTypeGivesTheDefaultAndTheLastWriteSetsTheType) {
    store_->SetFloat("k", 1.5f);
    // The default 9 differs from 1 and 2, so a store that converted 1.5 to an int would be caught.
    // HasKey ignores the type and stays true.
    EXPECT_EQ(store_->GetInt("k", 9), 9);
    EXPECT_EQ(store_->GetString("k", "d"), "d");
    EXPECT_TRUE(store_->HasKey("k"));

    store_->SetInt("k", 4);
    EXPECT_EQ(store_->GetInt("k", 9), 4);
    // A converted 4 would read as 4.0f; getting -1.0f shows that the int write replaced the float.
    EXPECT_EQ(store_->GetFloat("k", -1.0f), -1.0f);
}

TEST_P(PreferenceStoreContract, AGroupWriteSetsEveryKeyAndTracesEachInOrder) {
    Trace trace;
    trace.SetRecording(true);
    store_->SetTrace(&trace);
    const PreferenceWrite group[] = {
        {"Current Level", 2}, {"Next Level", 3}, {"Progress", 0.0f}, {"PlayerName", "Ada"}};
    store_->SetGroup(group);
    EXPECT_EQ(store_->GetInt("Current Level", 1), 2);
    EXPECT_EQ(store_->GetInt("Next Level", 2), 3);
    // The default is -1.0f because the stored value is zero; a default of 0.0f would hide a
    // missing key.
    EXPECT_EQ(store_->GetFloat("Progress", -1.0f), 0.0f);
    EXPECT_EQ(store_->GetString("PlayerName", ""), "Ada");
    std::vector<std::string> keys;
    for (const auto& e : trace.EventsNamed("pref_write")) keys.push_back(e["key"]);
    // The group is not in alphabetical order ("PlayerName" sorts before "Progress"), so a store
    // that traced in sorted order would fail here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Current Level", "Next Level", "Progress", "PlayerName"}));
}

TEST_P(PreferenceStoreContract, EveryWriteIsTracedWithKeyTypeAndValue) {
    Trace trace;
    trace.SetRecording(true);
    store_->SetTrace(&trace);
    store_->SetInt("Next Level", 3);
    store_->SetFloat("Progress", 0.5f);
    store_->SetString("PlayerName", "Ada");
    store_->GetInt("Next Level", 2);  // reads are not traced

    auto events = trace.EventsNamed("pref_write");
    // Stops the test here on a wrong count, since the lines below index events 0 to 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["key"], "Next Level");
    EXPECT_EQ(events[0]["type"], "int");
    EXPECT_EQ(events[0]["value"], 3);
    EXPECT_EQ(events[1]["type"], "float");
    EXPECT_EQ(events[1]["value"].get<float>(), 0.5f);
    EXPECT_EQ(events[2]["type"], "string");
    EXPECT_EQ(events[2]["value"], "Ada");
    // Compared with the store's own answer and not a fixed value, so the same check fits each
    // kind.
    for (const auto& e : events) EXPECT_EQ(e["saved"], store_->Saves()) << e.dump();

    store_->SetTrace(nullptr);
    store_->SetInt("Next Level", 4);
    // The fourth write came after the trace was detached, so the count stays at 3.
    EXPECT_EQ(trace.EventsNamed("pref_write").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreContract,
    ::testing::Values(
        StoreKind{"Memory",
                  [](const std::filesystem::path&, Log&) -> std::unique_ptr<PreferenceStore> {
                      return std::make_unique<MemoryPreferenceStore>();
                  }},
        StoreKind{
            "Sqlite",
            [](const std::filesystem::path& dir, Log& log) -> std::unique_ptr<PreferenceStore> {
                return SqlitePreferenceStore::Open(dir, log);
            }},
        StoreKind{
            "TextFile",
            [](const std::filesystem::path& dir, Log& log) -> std::unique_ptr<PreferenceStore> {
                return std::make_unique<TextPreferenceStore>(FileTextStorage::Open(dir, log), log);
            }}),
    [](const ::testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lapout
