// A store that cannot be written says so once and keeps the run going on
// values in memory; nothing claims a save that did not happen.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

namespace fs = std::filesystem;

size_t LinesContaining(const Log& log, const std::string& text) {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The "saved" field of every traced write, in order.
std::vector<bool> SavedFlags(const Trace& trace) {
    std::vector<bool> flags;
    for (const auto& e : trace.EventsNamed("pref_write")) flags.push_back(e.value("saved", true));
    return flags;
}

TEST(SqliteUnwritable, AFolderThatCannotBeMadeIsReportedOnceAndValuesStayInMemory) {
    testing::TempDir dir;
    testing::WriteFile(dir / "not-a-folder", "x");  // even root cannot make a folder inside a file
    Log log;
    Trace trace;
    trace.SetRecording(true);

    auto store = SqlitePreferenceStore::Open(dir / "not-a-folder" / "lapout", log);
    store->SetTrace(&trace);
    store->SetInt("Next Level", 3);
    store->SetFloat("Progress", 0.5f);
    store->SetString("PlayerName", "Ada");

    EXPECT_FALSE(store->Persistent());
    EXPECT_EQ(store->GetInt("Next Level", 2), 3);
    EXPECT_EQ(store->GetFloat("Progress", 0.0f), 0.5f);
    EXPECT_EQ(store->GetString("PlayerName", "Player1"), "Ada");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(LinesContaining(log, "cannot be saved"), 1u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("not-a-folder"), std::string::npos);
    EXPECT_EQ(SavedFlags(trace), (std::vector<bool>{false, false, false}))
        << "every write is traced, and none reached the disk";
    EXPECT_NE(store->NotSavingReason().find("not-a-folder"), std::string::npos);
}

// A full disk, staged with a file size limit of zero in a child process: every
// new byte on disk is refused, which is what a full disk does to SQLite.
TEST(SqliteUnwritable, AFullDiskIsReportedOnceAndOnlyTheWritesThatReturnedBeforeAreKept) {
    testing::TempDir dir;
    {
        Log log;
        SqlitePreferenceStore::Open(dir.Path(), log)->SetInt("Current Level", 1);
    }

    int code = testing::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        Log log;
        Trace trace;
        trace.SetRecording(true);
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        store->SetTrace(&trace);
        store->SetInt("Current Level", 2);  // still fits: the disk fills after this
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;

        store->SetInt("Next Level", 3);
        store->SetString("PlayerName", "Ada");
        store->SetInt("Current Level", 5);
        if (store->Persistent()) return 11;
        if (store->GetInt("Next Level", 2) != 3 || store->GetString("PlayerName", "") != "Ada" ||
            store->GetInt("Current Level", 0) != 5)
            return 12;
        if (log.Lines().size() != 1 || LinesContaining(log, "cannot be saved") != 1) return 13;
        if (SavedFlags(trace) != std::vector<bool>{true, false, false, false}) return 14;
        return 0;
    });
    EXPECT_EQ(code, 0) << "10 setrlimit, 11 still persistent, 12 memory values, 13 log, 14 trace";

    Log log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_TRUE(log.Lines().empty()) << "a failed write must not damage the file";
    EXPECT_EQ(store->GetInt("Current Level", 0), 2);
    EXPECT_FALSE(store->HasKey("Next Level"));
    EXPECT_FALSE(store->HasKey("PlayerName"));
}

TEST(SqliteUnwritable, AReadOnlyFileIsReadButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    testing::TempDir dir;
    {
        Log log;
        SqlitePreferenceStore::Open(dir.Path(), log)->SetInt("Next Level", 4);
    }
    fs::permissions(dir / SqlitePreferenceStore::kFileName, fs::perms::owner_read);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);

    Log log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_EQ(store->GetInt("Next Level", 2), 4);
    store->SetInt("Next Level", 5);
    store->SetInt("Next Level", 6);
    EXPECT_EQ(store->GetInt("Next Level", 2), 6);
    EXPECT_FALSE(store->Persistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(LinesContaining(log, "cannot be saved"), 1u) << log.Lines()[0];
}

}  // namespace
}  // namespace lapout
