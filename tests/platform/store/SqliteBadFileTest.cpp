// A file that is not a valid store is moved aside, never lost, and the game
// starts on defaults with one clear log line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/MoveFileAside.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

namespace fs = std::filesystem;

// Puts invalid files where the SQLite store expects its own and checks that opening moves them
// aside unchanged, logs one line and leaves a working store. Each BadFile makes its bytes in a
// scratch folder; the shared test writes them under the store's file name in a second folder,
// opens, writes a value and opens again. The last three tests call MoveFileAside directly to check
// naming, the journal and failure. The random bytes come from a fixed seed, so each run sees the
// same damage.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// A real store with enough data to span many pages.
std::string BigStoreBytes(const fs::path& dir) {
    Log log;
    {
        // The inner scope closes the store before the file is read back. 300 values of 200 bytes
        // give at least 60,000 bytes, enough to cut or damage well past the first page.
        auto store = SqlitePreferenceStore::Open(dir, log);
        for (int i = 0; i < 300; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    return testing::ReadFile(dir / SqlitePreferenceStore::kFileName);
}

// Gives a healthy database with a table that is not the store's. SQLite opens it without
// complaint, so only a check of what it holds can reject it.
std::string ForeignDatabaseBytes(const fs::path& dir) {
    fs::path file = dir / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return testing::ReadFile(file);
}

// Matches on the name alone, so a journal moved aside with its store would be counted as well.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// The scratch folder is for kinds that must first build a real database on disk; the others ignore
// it.
struct BadFile {
    const char* name;
    std::function<std::string(const fs::path& scratch)> bytes;
};

class SqliteBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteBadFile, IsMovedAsideWithOneLogLineAndTheStoreStartsOnDefaults) {
    // Two folders keep the files made while building the bytes out of the folder under test, where
    // the files set aside are counted.
    testing::TempDir scratch;
    testing::TempDir dir;
    const std::string original = GetParam().bytes(scratch.Path());
    const fs::path file = dir / SqlitePreferenceStore::kFileName;
    testing::WriteFile(file, original);

    Log log;
    {
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        EXPECT_TRUE(store->Persistent());
        // "key0" is in the stores the truncated and damaged kinds are made from, so this also
        // shows that nothing is carried over from a partly readable file.
        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("Next Level", 3);
    }

    auto aside = AsideFiles(dir.Path());
    // Must hold before aside[0] is used below.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testing::ReadFile(aside[0]), original) << "the old file must be kept as it was";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(aside[0].string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("defaults"), std::string::npos) << log.Lines()[0];

    // The fresh file is a good store from now on.
    Log again;
    // Opens the file the first store created. A second log is used so that the line about the bad
    // file does not hide a new complaint.
    auto store = SqlitePreferenceStore::Open(dir.Path(), again);
    EXPECT_EQ(store->GetInt("Next Level", 2), 3);
    EXPECT_TRUE(again.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    ::testing::Values(
        BadFile{"RandomBytes", [](const fs::path&) { return RandomBytes(4096); }},
        BadFile{"TextFile",
                [](const fs::path&) { return std::string("Current Level=3\nNext Level=4\n"); }},
        BadFile{"TruncatedHeader",
                [](const fs::path& d) { return BigStoreBytes(d).substr(0, 50); }},
        BadFile{"TruncatedDatabase",
                [](const fs::path& d) {
                    std::string bytes = BigStoreBytes(d);
                    // Keeps the first two fifths: the header survives but later pages are gone.
                    // 65,536 bytes, for example, would become 26,214.
                    return bytes.substr(0, bytes.size() * 2 / 5);
                }},
        BadFile{"DamagedPages",
                [](const fs::path& d) {
                    std::string bytes = BigStoreBytes(d);
                    // Starts at 4096, so the beginning of the file stays intact and it still looks
                    // like a database. Each later block loses bytes 8 to 71, the first being 4104
                    // to 4167; 64 bytes replace 64, so the size does not change.
                    for (size_t i = 4096; i < bytes.size(); i += 4096)
                        bytes.replace(i + 8, 64, RandomBytes(64));
                    return bytes;
                }},
        BadFile{"ForeignDatabase", [](const fs::path& d) { return ForeignDatabaseBytes(d); }}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

// The caller passes the time stamp, so the test can force a clash: the plain name is taken and the
// file must get "-2" instead, with both contents intact.
TEST(MoveFileAside, PicksAFreeNameAndNeverOverwrites) {
    testing::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const fs::path taken = dir / "prefs.sqlite3.corrupt-20250101T000000Z";
    testing::WriteFile(file, "new bad file");
    testing::WriteFile(taken, "older bad file");

    std::string error;
    auto moved = MoveFileAside(file, "20250101T000000Z", error);
    ASSERT_TRUE(moved.has_value()) << error;
    EXPECT_EQ(*moved, dir / "prefs.sqlite3.corrupt-20250101T000000Z-2");
    EXPECT_EQ(testing::ReadFile(*moved), "new bad file");
    EXPECT_EQ(testing::ReadFile(taken), "older bad file");
    EXPECT_FALSE(fs::exists(file));
}

// SQLite finds a rollback journal by the database name plus "-journal", so one left behind would
// be paired with the next file of that name. Moved along, it keeps the same pairing with the file
// set aside.
TEST(MoveFileAside, TakesTheJournalAlongSoItIsNeverReplayedIntoANewStore) {
    testing::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    testing::WriteFile(file, "bad");
    testing::WriteFile(dir / "prefs.sqlite3-journal", "journal");

    std::string error;
    auto moved = MoveFileAside(file, "S", error);
    ASSERT_TRUE(moved.has_value()) << error;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3-journal"));
    EXPECT_EQ(testing::ReadFile(moved->string() + "-journal"), "journal");
}

// Failure comes back as an empty result with a message in error, not as an exception.
TEST(MoveFileAside, ReportsAFileThatIsNotThere) {
    testing::TempDir dir;
    std::string error;
    EXPECT_FALSE(MoveFileAside(dir / "missing", "S", error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lapout
