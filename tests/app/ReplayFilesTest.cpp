// What a replay file, a --record target and a data folder's replays can make
// the game do: whatever a replay names is checked before it is read, every
// count is bounded by what a race lasts, the summary tells what was replayed,
// and nothing but a replay file is ever replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/LapoutRun.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

using Outcome = LapoutRun;

// Quotes a path for the shell, so spaces in it do no harm. The path must hold no single quote
// itself, which would end the quoting early.
std::string InQuotes(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Reads the file byte for byte; one that cannot be opened gives an empty string, so checks on its
// content fail rather than throw.
std::string TextOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the binary from `cwd`, stopped after a while should it hang.
Outcome RunLapoutFrom(const TempDir& dir, const std::filesystem::path& cwd,
                      const std::string& args) {
    // The && keeps the binary from running in the wrong folder if cd fails. timeout exits with 124
    // when it has to stop the command, which is none of the codes these tests expect.
    return LapoutRun::In(dir, args, "cd " + InQuotes(cwd) + " && timeout 30 ");
}

// Lists files and folders alike, in no set order. Opening a missing folder sets ec instead of
// throwing, and the list comes back empty.
std::vector<std::filesystem::path> EntriesOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path());
    return files;
}

// A race on a scene file of the test's own, recorded from its folder with
// the paths as a player would type them there.
class RecordedReplay : public ::testing::Test {
  protected:
    // Records a fresh race for each test, since every test gets its own fixture and folder. The
    // race is run with relative paths on purpose, and the parsed replay is kept for Changed to
    // work from.
    void SetUp() override {
        std::filesystem::copy(LAPOUT_TEST_DATA "/race_small.json", dir_.Path() / "race.json");
        const Outcome o =
            RunLapoutFrom(dir_, dir_.Path(),
                          "--headless --scene-file race.json --seed 7 --record race.lapreplay");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a replay
        // that was never written.
        ASSERT_EQ(o.exitCode, 0) << o.err;
        replay_ = dir_.Path() / "race.lapreplay";
        doc_ = nlohmann::json::parse(TextOf(replay_));
    }
    // The replay with `change` made to it, written beside it.
    std::filesystem::path Changed(const std::string& name,
                                  const std::function<void(nlohmann::json&)>& change) const {
        // The change is made to a copy, so each case starts from the replay as recorded and not
        // from the case before it.
        nlohmann::json doc = doc_;
        change(doc);
        const auto path = dir_.Path() / name;
        // The temporary stream closes at the end of the statement, so the game finds a complete
        // file. A name used again is overwritten, which lets the loops share one.
        std::ofstream(path, std::ios::binary) << doc.dump();
        return path;
    }
    // Replays from the root folder, so a scene path relative to the recording folder does not
    // resolve by luck. The file itself must therefore be given as an absolute path.
    Outcome Replay(const std::filesystem::path& file, const std::string& more = "") const {
        return RunLapoutFrom(dir_, "/", "--headless --replay " + InQuotes(file) + more);
    }

    TempDir dir_;
    std::filesystem::path replay_;
    nlohmann::json doc_;
};

TEST_F(RecordedReplay, OpensFromAnotherFolderAndAnOlderFileFromWhereItWasRecorded) {
    const Outcome o = Replay(replay_);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Older builds kept an outside scene relative to the folder the game ran in.
    const auto old =
        Changed("old.lapreplay", [](nlohmann::json& d) { d["scene"]["file"] = "race.json"; });
    // The bare race.json names the scene only from the folder it was recorded in, so this run
    // starts there and not through Replay.
    const Outcome fromThere = RunLapoutFrom(dir_, dir_.Path(), "--headless --replay old.lapreplay");
    EXPECT_EQ(fromThere.exitCode, 0) << fromThere.err;
}

TEST_F(RecordedReplay, TheSceneItNamesIsCheckedBeforeAnythingReadsIt) {
    const auto fifo = dir_.Path() / "fifo.json";
    // Opening a pipe for reading blocks until someone writes to it, so a game that opened the
    // scene before checking its type would hang until the timeout.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto sparse = dir_.Path() / "sparse.json";
    std::ofstream(sparse).close();
    // The shift is done in uintmax_t because 2^31 does not fit in an int. The size is 64 times the
    // 32 MiB limit.
    std::filesystem::resize_file(sparse, std::uintmax_t{1} << 31);  // 2 GiB, no disk used
    const auto folder = dir_.Path() / "folder.json";
    std::filesystem::create_directory(folder);
    struct Case {
        std::string scene;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/zero", "cannot be read: it is not a regular file"},
        {fifo.string(), "is not a regular file"},
        {sparse.string(), "is larger than 32 MiB"},
        {(dir_.Path() / "gone.json").string(), "is missing (no such file)"},
        {folder.string(), "is missing (a folder is there)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto file =
            Changed("r.lapreplay", [&](nlohmann::json& d) { d["scene"]["file"] = c.scene; });
        const Outcome o = Replay(file);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        // The message has to name both the replay and the scene, so the user can tell which file
        // to look at.
        EXPECT_NE(o.err.find(file.string() + ": the scene " + c.scene), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST_F(RecordedReplay, ItsLengthIsBoundedByARaceAndByMaxSeconds) {
    const auto endless =
        Changed("endless.lapreplay", [](nlohmann::json& d) { d["frames"] = 300000000; });
    Outcome o = Replay(endless);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find(endless.string() + ": damaged replay (frames must be"), std::string::npos)
        << o.err;

    // Being stopped by the limit has its own exit code, 3, apart from the 1 of a damaged file. Two
    // seconds at 60 frames each give the 120 frames the summary must report, so the recorded race
    // has to last longer than that.
    o = Replay(replay_, " --max-seconds 2");
    EXPECT_EQ(o.exitCode, 3) << o.err;
    EXPECT_NE(o.err.find(replay_.string() + ": stopped by --max-seconds after 2 s"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find(": 120 frames at 60"), std::string::npos) << o.out;
}

TEST_F(RecordedReplay, TheSummaryTellsWhatWasReplayedAndADifferentEndIsAFailure) {
    const std::string winner = doc_["result"]["winner"];
    // The cases below need a recorded winner to set against the replayed one, so a race that did
    // not finish is no use here.
    ASSERT_TRUE(doc_["finished"].get<bool>());
    Outcome o = Replay(replay_);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Winner: " + winner + " after "), std::string::npos) << o.out;

    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* fileSays;
        std::string replayedSays;
    };
    // The first two cases alter only the recorded result, so the replay still ends with the true
    // winner. The last leaves the result alone and cuts the frames to 0, so the replay ends before
    // anyone can win.
    const Case cases[] = {
        {"another winner", [](nlohmann::json& d) { d["result"]["winner"] = "Nobody"; },
         "the file says Nobody won after", winner + " won after"},
        {"another time", [](nlohmann::json& d) { d["result"]["seconds"] = 1.5; }, "the file says ",
         winner + " won after"},
        {"no frames", [](nlohmann::json& d) { d["frames"] = 0; }, "the file says ", "no winner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Changed("r.lapreplay", c.change);
        o = Replay(file);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find(file.string() + ": the replay does not reproduce the recorded race"),
                  std::string::npos)
            << o.err;
        EXPECT_NE(o.err.find(c.fileSays), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("the replayed race ended with " + c.replayedSays), std::string::npos)
            << o.err;
        // "Nobody" exists only in the edited file. Finding it on stdout would mean the summary was
        // copied from the file instead of taken from the replayed race.
        EXPECT_EQ(o.out.find("Nobody"), std::string::npos) << "what was replayed: " << o.out;
    }
}

TEST(Record, WritesOnlyANewFileOrOverARegularOneAndSaysWhenItCannot) {
    TempDir dir;
    const std::string scene = LAPOUT_TEST_DATA "/race_small.json";
    // This is what the symbolic link points to; its text is compared at the end to show that
    // nothing was written through the link.
    const std::string other = dir.Write("other.txt", "not to be touched");
    const auto fifo = dir.Path() / "fifo.lapreplay";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto link = dir.Path() / "link.lapreplay";
    std::filesystem::create_symlink(other, link);
    const auto folder = dir.Path() / "folder";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path target;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "is a device, a pipe or a socket"},
        {link, "is a symbolic link"},
        {folder, "is a folder"},
        {dir.Path() / "missing" / "r.lapreplay", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const Outcome o = RunLapoutFrom(
            dir, dir.Path(),
            "--headless --scene-file " + InQuotes(scene) + " --record " + InQuotes(c.target));
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find("lapout: --record " + c.target.string() + ": "), std::string::npos)
            << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    // symlink_status looks at the entry itself without following links, so it would show a pipe
    // that had been replaced by a regular file.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TextOf(other), "not to be touched");
    // The refused target must not leave its parent folder behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));

    // A file of the user's named like the old temporary is left alone.
    const auto target = dir.Path() / "race.lapreplay";
    const std::string own = dir.Write("race.lapreplay.tmp", "the user's own");
    const Outcome o = RunLapoutFrom(
        dir, dir.Path(),
        "--headless --scene-file " + InQuotes(scene) + " --record " + InQuotes(target));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(TextOf(target).find("\"format\":\"lapout-replay\""), std::string::npos);
    EXPECT_EQ(TextOf(own), "the user's own");
}

// Runs the same command twice on one data folder: first while this process has the store open,
// then after it has let go. Only the second run may touch the recent replays.
TEST(ReplayFolder, OnlyTheCopyHoldingTheDataFolderKeepsReplaysAndClearsWhatWritesLeft) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto recent = data / "replays" / "recent";
    const std::string stale =
        dir.Write("data/replays/recent/20261230-102321-779-000-level01.lapreplay.tmp", "{");
    const std::string run = "--headless --scene-file " +
                            InQuotes(LAPOUT_TEST_DATA "/race_small.json") + " --data-dir " +
                            InQuotes(data);
    {
        Log log;
        // The store is held until the block ends, which is what frees the folder for the next run.
        // Log is declared first so that it outlives the store.
        auto first = SqlitePreferenceStore::Open(data, log);  // this process holds the folder
        const Outcome second = RunLapoutFrom(dir, dir.Path(), run);
        // Not holding the folder is no error: the second copy still plays its race and exits with
        // 0.
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(EntriesOf(recent), std::vector<std::filesystem::path>{stale})
            << "the second copy writes nothing and clears nothing";
        EXPECT_FALSE(std::filesystem::exists(data / "replays" / "best"));
    }
    const Outcome holder = RunLapoutFrom(dir, dir.Path(), run);
    EXPECT_EQ(holder.exitCode, 0) << holder.err;
    const auto files = EntriesOf(recent);
    // One entry means the leftover was cleared and one new replay was kept. ASSERT guards the
    // files[0] below.
    ASSERT_EQ(files.size(), 1u);
    // extension() gives only the last suffix, so the leftover ending in .lapreplay.tmp would show
    // as .tmp and fail here.
    EXPECT_EQ(files[0].extension(), ".lapreplay") << files[0];
}

// Small ones: a read that makes nothing, a file that only looks regular, and
// errors where errors go.
TEST(CommandLineFiles, ReadsMakeNothingAndErrorsNameTheirFileOnStderr) {
    TempDir dir;
    const auto missing = dir.Path() / "mistyped";
    Outcome o =
        RunLapoutFrom(dir, dir.Path(), "--data-dir " + InQuotes(missing) + " --get-pref Progress");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("no value is stored under \"Progress\" (" + missing.string() +
                         " does not exist)"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(std::filesystem::exists(missing));

    // On Linux this entry looks like a regular file, yet reading it from offset 0 fails because
    // nothing is mapped at address 0. The error thus has to come from the read itself, not from a
    // check of the file type.
    o = RunLapoutFrom(dir, dir.Path(), "--headless --replay /proc/self/mem");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("lapout: /proc/self/mem: cannot read the replay file"), std::string::npos)
        << o.err;

    o = RunLapoutFrom(dir, dir.Path(), "--check-assets --build /dev/zero");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("/dev/zero"), std::string::npos) << o.err;
}

// The build lists only the menu, at index 0, so index 1 does not exist. The same message is
// expected whether the scene is left to the default or asked for by number.
TEST(CommandLineFiles, ABuildWithoutALevelIsRefusedWithOrWithoutSceneOne) {
    TempDir dir;
    const std::string build = dir.Write("build.json", R"({"scenes": ["scenes/menu.json"]})");
    for (const char* scene : {"", " --scene 1"}) {
        SCOPED_TRACE(scene);
        // The one-second limit keeps the run short should the build be accepted after all.
        const Outcome o = RunLapoutFrom(
            dir, dir.Path(), "--headless --max-seconds 1 --build " + InQuotes(build) + scene);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find("build index 1 is not in the build (1 scenes)"), std::string::npos)
            << o.err;
    }
}

}  // namespace
}  // namespace lapout::test
