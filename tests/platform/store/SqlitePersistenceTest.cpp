// What one run writes, the next run reads: values, their types and float bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

// Writes through one SqlitePreferenceStore, lets it go out of scope, then opens a second one on
// the same folder and reads back what was kept. The tests cover the latest value and type of a
// key, exact float bits, text and keys with unusual bytes, and a store file of zero length. Where
// the log is checked it must stay empty after both openings, since none of these files is a bad
// one.
TEST(SqlitePersistence, ValuesWrittenByOneRunAreReadByTheNext) {
    testing::TempDir dir;
    Log log;
    {
        // The "data" folder does not exist yet, so opening has to create it.
        auto store = SqlitePreferenceStore::Open(dir / "data", log);
        ASSERT_TRUE(store->Persistent());
        store->SetInt("Current Level", 4);
        store->SetInt("Next Level", 5);
        // Replaces the 5 just written, and uses the lowest int32 to check the end of the range.
        store->SetInt("Next Level", std::numeric_limits<std::int32_t>::min());
        store->SetString("PlayerName", "Zoë");
        store->SetFloat("Switch", 1.0f);
        // The key was a float a line earlier. After the restart it must be an int only: GetInt
        // gives 12 and GetFloat falls back to -1.0f.
        store->SetInt("Switch", 12);
    }
    auto store = SqlitePreferenceStore::Open(dir / "data", log);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / SqlitePreferenceStore::kFileName));
    EXPECT_EQ(store->GetInt("Current Level", 1), 4);
    EXPECT_EQ(store->GetInt("Next Level", 2), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetString("PlayerName", "Player1"), "Zoë");
    EXPECT_EQ(store->GetInt("Switch", 0), 12);
    EXPECT_EQ(store->GetFloat("Switch", -1.0f), -1.0f);
    EXPECT_FALSE(store->HasKey("Progress"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqlitePersistence, FloatBitPatternsSurviveARestart) {
    const std::uint32_t patterns[] = {
        0x3EAAAAABu,  // 0.33333334f
        0x3F666666u,  // 0.89999998f, the level-up threshold
        0x80000000u,  // -0.0f
        0x00000001u,  // smallest subnormal
        0x7F800000u,  // +inf
        0x7FC00001u,  // a quiet NaN with a payload
        0xFFFFFFFFu,  // a negative NaN with every payload bit
    };
    testing::TempDir dir;
    Log log;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        // The key is the pattern in decimal, so 0x80000000 is stored under "2147483648" and each
        // pattern has its own entry.
        for (std::uint32_t bits : patterns)
            store->SetFloat(std::to_string(bits), std::bit_cast<float>(bits));
    }
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    for (std::uint32_t bits : patterns) {
        float back = store->GetFloat(std::to_string(bits), 0.0f);
        // Float comparison would not do: a NaN never equals itself, and -0.0f equals 0.0f even
        // when the sign is lost.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), bits) << std::hex << bits;
    }
}

TEST(SqlitePersistence, TextAndKeysComeBackByteForByte) {
    // The length 3 is needed, because without it the string would end at the NUL and hold only
    // "a". The bytes 0xff and 0xfe are not valid UTF-8, so text that is checked or converted on
    // the way would change.
    const std::string odd = std::string("a\0b", 3) + "\xff\xfe" + "\n\t ";
    testing::TempDir dir;
    Log log;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        store->SetString("PlayerName", odd);
        store->SetInt(odd, 77);
        store->SetString("Empty", "");
    }
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_EQ(store->GetString("PlayerName", ""), odd);
    EXPECT_EQ(store->GetInt(odd, 0), 77);
    EXPECT_FALSE(store->HasKey("a"));  // the key is not cut at its NUL
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "x"), "");
}

// SQLite takes a file of zero length as a new, empty database, so it must not be moved aside. One
// log serves both openings, so the last check covers both.
TEST(SqlitePersistence, AnEmptyFileIsAFreshStoreNotABadOne) {
    testing::TempDir dir;
    testing::WriteFile(dir / SqlitePreferenceStore::kFileName, "");
    Log log;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        EXPECT_TRUE(store->Persistent());
        store->SetInt("Next Level", 3);
    }
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_EQ(store->GetInt("Next Level", 2), 3);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace lapout
