// A replay must run the race it recorded: the trace of `--replay` is the
// original run's, byte for byte, from the race's scene load on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Main.h"
#include "platform/replay/ReplayFile.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

// Calls Main in this process, with the program name put first and the test assets last. Stdout is
// captured and thrown away; stderr is left alone, so a caller can capture it around this call.
int RunLapout(std::vector<std::string> args) {
    args.insert(args.begin(), "lapout");
    args.push_back("--assets");
    args.push_back(LAPOUT_TEST_ASSETS);
    std::vector<char*> argv;
    // The pointers go into the strings' own buffers, so args must not change after this loop:
    // another push_back could move them.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    const int code = Main(static_cast<int>(argv.size()), argv.data(), WindowFrontend{});
    testing::internal::GetCapturedStdout();
    return code;
}

// Binary mode keeps the bytes as written for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> Recent(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "replays" / "recent"))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The replay's trace, and where it starts in the original one.
void ExpectReplayMatches(const std::filesystem::path& replay, const std::string& original,
                         const TempDir& dir) {
    const auto trace = dir.Path() / "replayed.jsonl";
    // ASSERT leaves only this helper, not the test that called it, so a caller goes on to its next
    // check after a failure here.
    ASSERT_EQ(RunLapout({"--headless", "--replay", replay.string(), "--trace", trace.string()}), 0);
    const std::string replayed = Read(trace);
    // Needed before the search: an empty trace has no newline, npos + 1 wraps to 0, and the empty
    // string is found at 0 and would compare equal.
    ASSERT_NE(replayed.find("\"ev\":\"scene_load\""), std::string::npos);
    const auto at = original.find(replayed.substr(0, replayed.find('\n') + 1));
    ASSERT_NE(at, std::string::npos) << "the replay starts with its race's scene load";
    // Cut to the replay's length, because the original may go on with later races. If it ends
    // sooner, substr returns what is left and the comparison fails.
    const std::string expected = original.substr(at, replayed.size());
    if (expected == replayed) return;
    std::size_t line = 0;
    // Counts the newlines in the common start. If expected is the shorter one, reading it at its
    // size gives a null character, which ends the loop at any other byte.
    std::size_t i = 0;
    while (i < replayed.size() && expected[i] == replayed[i]) line += replayed[i++] == '\n';
    const std::size_t from =
        replayed.rfind('\n', i) == std::string::npos ? 0 : replayed.rfind('\n', i) + 1;
    ADD_FAILURE() << replay << ": the replay's trace differs at its line " << line + 1
                  << ":\n  replayed: " << replayed.substr(from, replayed.find('\n', from) - from)
                  << "\n  original: " << expected.substr(from, expected.find('\n', from) - from);
}

class RecordThenReplay : public ::testing::TestWithParam<int> {};

TEST_P(RecordThenReplay, GivesTheSameTraceOnEveryLevel) {
    const int level = GetParam();
    for (const char* seed : {"3", "11"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        // A new folder for each seed, so the second run does not start from progress the first one
        // saved.
        TempDir dir;
        const auto trace = dir.Path() / "original.jsonl";
        const auto replay = dir.Path() / "race.lapreplay";
        ASSERT_EQ(RunLapout({"--headless", "--scene", std::to_string(level), "--seed", seed,
                             "--autoplay", "--trace", trace.string(), "--record", replay.string(),
                             "--data-dir", (dir.Path() / "d").string()}),
                  0);
        const std::string original = Read(trace);
        // Compares from the first line the replay wrote; on its own this would also accept an
        // original with extra lines before or after, which the comparison below rules out.
        ExpectReplayMatches(replay, original, dir);
        // A race that starts the run replays to the very same file.
        EXPECT_EQ(Read(dir.Path() / "replayed.jsonl"), original);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RecordThenReplay, ::testing::Range(1, 11));

TEST(Replays, EveryRaceOfARunReplaysExactly) {
    struct Case {
        const char* start;
        const char* seed;
        int races;
    };
    // Later races start from wherever the one before left the clock, the
    // random sequence and the saved progress. A race reached through the menu
    // inherits the ad facade and a started ad service with its loads under
    // way; with seed 1 the fourth race also inherits the interstitial accepted
    // when the third was decided, which appears and closes during it.
    for (const Case& c : {Case{"2", "9", 3}, Case{"0", "1", 4}}) {
        SCOPED_TRACE(std::string("from scene ") + c.start);
        TempDir dir;
        const auto data = dir.Path() / "d";
        const auto trace = dir.Path() / "original.jsonl";
        ASSERT_EQ(RunLapout({"--headless", "--scene", c.start, "--seed", c.seed, "--autoplay",
                             "--races", std::to_string(c.races), "--trace", trace.string(),
                             "--data-dir", data.string()}),
                  0);
        const std::string original = Read(trace);
        const auto files = Recent(data);
        ASSERT_EQ(files.size(), static_cast<std::size_t>(c.races));
        for (const auto& file : files) ExpectReplayMatches(file, original, dir);
    }
}

TEST(Replays, ASavedWinIsReplayedWithoutTouchingSavedProgress) {
    TempDir dir;
    const auto data = dir.Path() / "d";
    const auto replay = dir.Path() / "race.lapreplay";
    ASSERT_EQ(RunLapout({"--headless", "--scene", "3", "--seed", "5", "--autoplay", "--record",
                         replay.string(), "--data-dir", data.string()}),
              0);
    Replay recorded;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(replay, recorded, error)) << error;
    // A lost or unfinished race would not put the saving of a win to the test, so the seed must
    // still give one.
    ASSERT_TRUE(recorded.finished && recorded.result.humanWon)
        << "seed 5 on level 3 is an autoplay win";
    EXPECT_TRUE(std::filesystem::exists(data / "replays" / "best" / "level03.lapreplay"));
    const std::string saved = Read(data / "prefs.sqlite3");
    // The same data folder is passed again, so a write to the preferences would land in the file
    // compared below.
    ASSERT_EQ(RunLapout({"--headless", "--replay", replay.string(), "--data-dir", data.string()}),
              0);
    EXPECT_EQ(Read(data / "prefs.sqlite3"), saved);
}

TEST(Replays, AReplayOfAnotherBuildOrAChangedSceneIsRefusedSayingWhat) {
    TempDir dir;
    // A scene and a template of its own, so that both can be changed.
    std::filesystem::copy(LAPOUT_TEST_DATA "/race_small.json", dir.Path() / "race.json");
    const auto replay = dir.Path() / "race.lapreplay";
    ASSERT_EQ(RunLapout({"--headless", "--scene-file", (dir.Path() / "race.json").string(),
                         "--seed", "7", "--record", replay.string()}),
              0);
    std::string text = Read(replay);

    const auto otherBuild = dir.Path() / "other-build.lapreplay";
    const auto at = text.find("\"build\":\"");
    std::string changed = text;
    // The searched key, with its quotes, colon and opening quote, is 9 characters long, so the
    // insertion lands at the start of the value: "lapout..." becomes "old lapout...".
    changed.insert(at + 9, "old ");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is replayed.
    std::ofstream(otherBuild, std::ios::binary) << changed;

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunLapout({"--headless", "--replay", otherBuild.string()}), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(otherBuild.string() + ": recorded by another build (\"old lapout"),
              std::string::npos)
        << err;

    // A trailing newline leaves the JSON's meaning as it was, so this shows that a change of bytes
    // alone is enough. It comes after the other-build case, which ran with the scene untouched.
    std::ofstream(dir.Path() / "race.json", std::ios::app) << "\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunLapout({"--headless", "--replay", replay.string()}), 1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("race.json has changed since the race was recorded"), std::string::npos)
        << err;

    // race.json is still changed at this point, yet damage is what must be reported.
    const auto cut = dir.Path() / "cut.lapreplay";
    std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() / 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunLapout({"--headless", "--replay", cut.string()}), 1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(cut.string() + ": damaged replay"), std::string::npos) << err;
}

TEST(Replays, TheCommandLineRefusesWhatAReplayAlreadyDecides) {
    testing::internal::CaptureStderr();
    // Exit code 2, not the 1 of a refused replay; this test never creates r.lapreplay, so the
    // clash of options has to be reported without the file.
    EXPECT_EQ(RunLapout({"--headless", "--replay", "r.lapreplay", "--seed", "3"}), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--seed cannot go with it"), std::string::npos) << err;
}

// A player's name that is not clean text, saved or typed, is cleaned where it
// comes in: the traced run does not fail on it, and its race replays.
TEST(ReplayRoundTrip, ABadNameIsCleanedAndTheRaceReplays) {
    TempDir dir;
    const std::string data = (dir.Path() / "d").string();
    const std::string typed = (dir.Path() / "typed.txt").string();
    // The literal is split because a hex escape takes in all hex digits after it, and A, d and a
    // are hex digits too.
    std::ofstream(typed) << "30 type NameField \xFF\xFE" "Ada\xE2\x80\xAE\n";
    struct NameCase {
        const char* how;
        std::vector<std::string> before;  // run first, on the same data folder
        std::vector<std::string> race;
    };
    const NameCase cases[] = {
        {"saved with --set-pref",
         {"--data-dir", data, "--set-pref", "PlayerName=string:\xFF\xFE" "Ada\xE2\x80\xAE"},
         {"--data-dir", data}},
        {"typed on the menu", {}, {"--scene", "0", "--input", typed}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.before.empty()) {
            ASSERT_EQ(RunLapout(c.before), 0);
        }
        const auto trace = dir.Path() / "original.jsonl";
        const auto replay = dir.Path() / "race.lapreplay";
        std::vector<std::string> race = {"--headless", "--autoplay", "--trace", trace.string(),
                                         "--record", replay.string()};
        race.insert(race.end(), c.race.begin(), c.race.end());
        ASSERT_EQ(RunLapout(race), 0);
        const std::string original = Read(trace);
        EXPECT_NE(original.find(R"("by":"runner","ev":"player_named","frame")"), std::string::npos);
        // Each of the two bytes before Ada becomes one replacement character, and the three bytes
        // after it leave nothing.
        EXPECT_NE(original.find(R"("name":"��Ada")"), std::string::npos);
        ExpectReplayMatches(replay, original, dir);
    }
}

}  // namespace
}  // namespace lapout::test
