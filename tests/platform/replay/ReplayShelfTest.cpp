/*
 * Saves and loads replays in real temporary folders and checks what is on disk afterwards. A shelf
 * puts each race it keeps under "recent", where only a limited number stay, and the fastest win of
 * a level under "best"; single files are written and read through ReplayFile. Much of the code
 * provokes failures, with a file size limit, pipes, links and files standing where folders belong,
 * and checks that earlier data survives and that the error names the path. The tests rely on POSIX
 * calls and on Linux's /proc.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayShelf.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// Builds a finished race with just the fields the shelf tests look at. The frame count follows
// from the time at 60 frames per second, so 50.0 seconds give 3000 frames. Races share the build
// "b1" unless told otherwise, which lets their times compete for the best.
Replay Race(std::int32_t level, bool humanWon, double seconds, std::string build = "b1") {
    Replay r;
    r.build = std::move(build);
    r.sceneIndex = level;
    r.sceneFile = "scenes/level.json";
    r.frames = static_cast<std::uint64_t>(seconds * 60.0);
    r.finished = true;
    r.result = {humanWon ? "Player1" : "Nico", humanWon, seconds};
    return r;
}

// Reads the time back from the best file on disk, so it shows what was really stored. A failed
// load is reported but does not stop the test.
double BestSeconds(const ReplayShelf& shelf, std::int32_t level) {
    Replay best;
    std::string error;
    EXPECT_TRUE(ReplayFile::Load(shelf.BestOf(level), best, error)) << error;
    return best.result.seconds;
}

TEST(ReplayShelf, KeepsTheLastRacesAndTheFastestWinOfEachLevelApart) {
    test::TempDir dir;
    const ReplayShelf shelf(dir.Path() / "replays");
    std::string error;
    ASSERT_FALSE(shelf.Keep(Race(2, true, 50.0), error).empty()) << error;
    // Keep() returns the path of the kept race, or an empty path on trouble. A race that is not
    // the best still succeeds, as it is kept among the recent ones.
    EXPECT_FALSE(shelf.Keep(Race(2, true, 55.0), error).empty());   // slower: not the best
    EXPECT_FALSE(shelf.Keep(Race(2, false, 40.0), error).empty());  // a loss is never the best
    EXPECT_EQ(BestSeconds(shelf, 2), 50.0);
    shelf.Keep(Race(2, true, 45.0), error);
    EXPECT_EQ(BestSeconds(shelf, 2), 45.0);
    // A best from another build cannot be raced against: any win replaces it.
    shelf.Keep(Race(2, true, 60.0, "b2"), error);
    EXPECT_EQ(BestSeconds(shelf, 2), 60.0);

    // Each race takes a second longer than the one before, so its time tells its age: 30.0 is the
    // oldest and 59.0 the newest. All are losses on another level, so they cannot touch the best
    // of level 2.
    for (int i = 0; i < 30; ++i) shelf.Keep(Race(3, false, 30.0 + i), error);
    std::size_t recent = 0;
    double oldestKept = 1e9;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.Path() / "replays" / "recent")) {
        ++recent;
        Replay r;
        ASSERT_TRUE(ReplayFile::Load(entry.path(), r, error)) << error;
        if (r.sceneIndex == 3) oldestKept = std::min(oldestKept, r.result.seconds);
    }
    EXPECT_EQ(recent, ReplayShelf::kRecentKept);
    // The survivors are the last kRecentKept of the 30 races. With a limit of 20, for example,
    // races 10 to 29 would remain and the oldest time would be 40.0.
    EXPECT_EQ(oldestKept, 30.0 + 30 - static_cast<double>(ReplayShelf::kRecentKept))
        << "the oldest go first";
    EXPECT_EQ(BestSeconds(shelf, 2), 60.0) << "the best win never ages out";
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.Path() / "replays" / "recent")) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind";
    }
}

TEST(ReplayFile, FilesThatAreNoReplaysAreErrorsNamingThem) {
    test::TempDir dir;
    Replay out;
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(dir.Path() / "missing.lapreplay", out, error));
    EXPECT_NE(error.find("missing.lapreplay: no such replay file"), std::string::npos) << error;
    EXPECT_FALSE(ReplayFile::Load(dir.Path(), out, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // The text stops inside a key after a valid format and version, so it is recognised as a
    // replay and reported as damaged.
    const std::string cut =
        dir.Write("cut.lapreplay", "{\"format\":\"lapout-replay\",\"version\":1,\"bu");
    EXPECT_FALSE(ReplayFile::Load(cut, out, error));
    EXPECT_EQ(error.rfind(cut + ": damaged replay", 0), 0u) << error;
}

// A run of writes leaves the data the replays rely on: the file that was
// there when a write fails, the user's own files beside it, and nothing
// where the target is not a replay file.
TEST(ReplayFile, AFailedWriteKeepsTheFileThatWasThereAndTheUsersOwnTemporary) {
    test::TempDir dir;
    const auto path = dir.Path() / "r.lapreplay";
    std::string error;
    ASSERT_TRUE(ReplayFile::Save(path, Race(1, true, 10.0), error)) << error;
    // This is the target's name with ".tmp" added, so a write that used that fixed name for its
    // temporary would destroy the user's file.
    const std::string own = dir.Write("r.lapreplay.tmp", "the user's own notes");
    // A file size limit makes the write fail half way, as a full disk would.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an ordinary error, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = ReplayFile::Save(path, Race(1, true, 99.0), error);
    // The limit holds for the whole process, so it is lifted before any check is made and before
    // the second Save, which has to succeed.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    Replay kept;
    ASSERT_TRUE(ReplayFile::Load(path, kept, error)) << error;
    EXPECT_EQ(kept.result.seconds, 10.0);
    // Written again, through a temporary of its own.
    ASSERT_TRUE(ReplayFile::Save(path, Race(1, true, 20.0), error)) << error;
    std::ifstream in(own);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own notes");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // The two are the replay and the user's own temporary.
    EXPECT_EQ(files, 2u) << "no temporary of a write is left behind";
}

TEST(ReplayFile, OnlyANewFileOrARegularFileIsReplaced) {
    test::TempDir dir;
    const std::string other = dir.Write("other.txt", "not to be touched");
    const auto fifo = dir.Path() / "fifo.lapreplay";
    // Opening a pipe for writing waits until someone reads it, so a Save that did not look at the
    // type first would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto link = dir.Path() / "link.lapreplay";
    // The link leads to a regular file, so a check that followed it would find nothing wrong and
    // other.txt could be lost.
    std::filesystem::create_symlink(other, link);
    const auto dangling = dir.Path() / "dangling.lapreplay";
    // A check that followed this link would find no file and take the target for a new one.
    std::filesystem::create_symlink(dir.Path() / "nowhere", dangling);
    const auto folder = dir.Path() / "folder.lapreplay";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path target;
        std::string says;
    };
    const Case cases[] = {
        {fifo, "is a device, a pipe or a socket, not a replay file"},
        {link, "is a symbolic link, not a replay file"},
        {dangling, "is a symbolic link, not a replay file"},
        {folder, "is a folder, not a replay file"},
        {dir.Path() / "missing" / "r.lapreplay",
         "the folder " + (dir.Path() / "missing").string() + " does not exist"},
        {std::filesystem::path(other) / "r.lapreplay", "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        std::string error;
        EXPECT_FALSE(ReplayFile::Save(c.target, Race(1, true, 10.0), error));
        EXPECT_EQ(error.rfind(c.target.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // symlink_status looks at the entry itself and does not follow links. The refused targets must
    // still be what they were, not replaced by a replay.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    std::ifstream in(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not to be touched");
}

TEST(ReplayFile, AFileThatOnlyLooksRegularIsAnErrorNamingIt) {
    Replay out;
    std::string error;
    // On Linux this counts as a regular file by its type, but reading from its start fails because
    // nothing is mapped at address 0. The error must therefore come from the read itself, not from
    // the check of the type.
    EXPECT_FALSE(ReplayFile::Load("/proc/self/mem", out, error));
    EXPECT_EQ(error.rfind("/proc/self/mem: cannot read the replay file", 0), 0u) << error;
}

TEST(ReplayShelf, KeepsTheLastRacesRunWhateverTheirNames) {
    test::TempDir dir;
    const ReplayShelf shelf(dir.Path() / "replays");
    std::string error;
    // Twenty races kept while the clock was years ahead.
    std::filesystem::create_directories(dir.Path() / "replays" / "recent");
    // Saved straight to the folder, past the shelf, so nothing is cleared out yet. Their names
    // begin with 2099 and sort after those of the races kept below.
    for (int i = 0; i < 20; ++i) {
        char name[96];
        std::snprintf(name, sizeof name,
                      "replays/recent/20990101-000000-000-%03d-level01.lapreplay", i);
        ASSERT_TRUE(ReplayFile::Save(dir.Path() / name, Race(1, false, 100.0 + i), error)) << error;
    }
    std::vector<std::filesystem::path> kept;
    for (int i = 0; i < 3; ++i) {
        kept.push_back(shelf.Keep(Race(2, false, 10.0 + i), error));
        ASSERT_FALSE(kept.back().empty()) << error;
    }
    std::size_t recent = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(dir.Path() / "replays" / "recent"))
        ++recent;
    EXPECT_EQ(recent, ReplayShelf::kRecentKept);
    // Clearing out by name alone would take the new races for the oldest and delete what Keep()
    // had just written.
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(ReplayShelf, OpeningClearsTheTemporariesOfWritesCutShort) {
    test::TempDir dir;
    // Temporaries are known by name: a replay's file name followed by ".tmp", with or without an
    // extra part in between. Both folders of the shelf are covered.
    const std::string stale[] = {
        dir.Write("replays/recent/20261230-102321-779-000-level03.lapreplay.tmp", "{"),
        dir.Write("replays/recent/20261230-102321-779-000-level03.lapreplay.Xy12Ab.tmp", "{"),
        dir.Write("replays/best/level01.lapreplay.Qw34Er.tmp", "{"),
    };
    // The first has a replay's name without the ending and stays, although its content is no valid
    // replay. The second ends in ".tmp" but does not carry a replay's name, so it is the user's.
    const std::string kept[] = {
        dir.Write("replays/recent/20261230-102321-779-000-level03.lapreplay", "{}"),
        dir.Write("replays/recent/notes.tmp", "the user's"),
    };
    ReplayShelf(dir.Path() / "replays").ClearStaleTemporaries();
    for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(ReplayShelf, TroubleWithTheRecentRacesOrTheBestLosesNothingOfTheOther) {
    struct Case {
        const char* what;
        const char* broken;  // the shelf that cannot be written
        std::function<void(const std::filesystem::path&)> breakIt;
    };
    const Case cases[] = {
        {"recent is a file", "recent",
         [](const std::filesystem::path& p) { std::ofstream(p) << "x"; }},
        {"recent is a dangling link", "recent",
         [](const std::filesystem::path& p) {
             std::filesystem::create_symlink(p.parent_path() / "gone", p);
         }},
        {"best is a file", "best", [](const std::filesystem::path& p) { std::ofstream(p) << "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto folder = dir.Path() / "replays";
        std::filesystem::create_directories(folder);
        // The parent folder was made just before, so that a file or link can take the place of the
        // subfolder before the shelf first needs it.
        c.breakIt(folder / c.broken);
        const ReplayShelf shelf(folder);
        std::string error;
        // The race is a win on a level without a best, so both folders are due a copy. Trouble
        // with either one makes Keep() return an empty path, even though the other copy was
        // written.
        EXPECT_TRUE(shelf.Keep(Race(2, true, 50.0), error).empty());
        EXPECT_NE(error.find((folder / c.broken).string()), std::string::npos) << error;
        const bool bestBroken = std::string(c.broken) == "best";
        EXPECT_EQ(std::filesystem::exists(shelf.BestOf(2)), !bestBroken);
        // Exactly one side is broken in each case: "recent" is a real folder when "best" is the
        // broken one, and the best file exists when "recent" is.
        EXPECT_EQ(std::filesystem::is_directory(folder / "recent"), bestBroken);
    }
}

}  // namespace
}  // namespace lapout
