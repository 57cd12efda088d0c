// Two copies of the game on one data folder: the second must not write, or its
// stale values would undo the first copy's progress.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

// Runs `body` in a child that first opens a store on `dir` and holds it; the
// parent's `body` runs while the child holds the folder.
template <class Body>
void WhileAnotherProcessHolds(const std::filesystem::path& dir, Body body) {
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        close(done[1]);
        Log log;
        auto store = SqlitePreferenceStore::Open(dir, log);
        store->SetInt("Next Level", 31);
        char c = store->Persistent() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        (void)read(done[0], &c, 1);  // hold until the parent is finished
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the first copy could not open its store";
    body();
    close(done[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DataDirLock, ASecondCopyReadsTheSavesButWritesNothingAndSaysWhy) {
    testing::TempDir dir;
    WhileAnotherProcessHolds(dir.Path(), [&] {
        Log log;
        auto second = SqlitePreferenceStore::Open(dir.Path(), log);
        EXPECT_TRUE(second->FolderInUse());
        EXPECT_FALSE(second->Saves());
        EXPECT_NE(second->NotSavingReason().find("another Lapout"), std::string::npos);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Another Lapout is using " + dir.Path().string()),
                  std::string::npos)
            << log.Lines()[0];
        EXPECT_EQ(second->GetInt("Next Level", 2), 31) << "the saved progress is shown";
        second->SetInt("Next Level", 2);  // a stale copy's write
        EXPECT_EQ(second->GetInt("Next Level", 0), 2) << "the run goes on in memory";
    });
    Log log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store->FolderInUse());
    EXPECT_EQ(store->GetInt("Next Level", 0), 31) << "the second copy wrote nothing";
}

TEST(DataDirLock, TheFolderIsFreeAgainOnceItsHolderIsGone) {
    testing::TempDir dir;
    {
        Log log;
        auto first = SqlitePreferenceStore::Open(dir.Path(), log);
        EXPECT_FALSE(first->FolderInUse());
    }
    // A killed holder releases the folder too: the lock dies with the process.
    EXPECT_EQ(testing::RunInChild([&] {
                  Log log;
                  auto store = SqlitePreferenceStore::Open(dir.Path(), log);
                  if (!store->Persistent()) return 1;
                  kill(getpid(), SIGKILL);
                  return 2;
              }),
              128 + SIGKILL);
    Log log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), log);
    EXPECT_TRUE(store->Saves());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace lapout
