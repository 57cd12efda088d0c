// A name that is not clean, saved or typed, is no reason for a traced run to
// fail, and its race replays to the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Main.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

// Runs the game inside this process through Main, with the program name put first and the asset
// folder last. The arguments come in by value because argv points into this copy, which lives
// until Main returns.
int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), "lapout");
    args.push_back("--assets");
    args.push_back(LAPOUT_TEST_ASSETS);
    std::vector<char*> argv;
    // Pointers are taken only once args has its final size; a later push_back could move the
    // strings and leave argv dangling.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = Main(static_cast<int>(argv.size()), argv.data(), WindowFrontend{});
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // nlohmann puts "json.exception" in the text of its exceptions, and by default it throws one
    // when it dumps a string that is not valid UTF-8. EXPECT is used since ASSERT cannot return
    // from a function with a result.
    EXPECT_EQ(err.find("json.exception"), std::string::npos) << err;
    return code;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct NameCase {
    const char* how;
    std::vector<std::string> before;  // run first, on the same data folder
    std::vector<std::string> race;
};

TEST(PlayerNameRun, ABadNameIsCleanedAndTheRaceReplaysToTheSameTrace) {
    TempDir dir;
    const std::string data = (dir.Path() / "d").string();
    const std::string typed = (dir.Path() / "typed.txt").string();
    // The literal is split before "Ada" because a hex escape takes every hex digit after it, and A
    // is one. The stream is a temporary, so the file is flushed and closed before the game reads
    // it.
    std::ofstream(typed) << "30 type NameField \xFF\xFE" "Ada\xE2\x80\xAE\n";
    const NameCase cases[] = {
        {"saved with --set-pref",
         {"--data-dir", data, "--set-pref", "PlayerName=string:\xFF\xFE" "Ada\xE2\x80\xAE"},
         {"--data-dir", data}},
        {"typed on the menu", {}, {"--scene", "0", "--input", typed}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.before.empty()) {
            ASSERT_EQ(RunGame(c.before), 0);
        }
        const auto trace = dir.Path() / "original.jsonl";
        const auto replay = dir.Path() / "race.lapreplay";
        std::vector<std::string> race = {"--headless", "--autoplay", "--trace", trace.string(),
                                         "--record", replay.string()};
        race.insert(race.end(), c.race.begin(), c.race.end());
        ASSERT_EQ(RunGame(race), 0);
        const std::string original = ReadWhole(trace);
        EXPECT_NE(original.find(R"("by":"runner","ev":"player_named","frame")"), std::string::npos);
        // Each of the two bad bytes becomes one replacement character, and the closing quote right
        // after Ada shows that the trailing U+202E is gone.
        EXPECT_NE(original.find(R"("name":"��Ada")"), std::string::npos);

        const auto replayed = dir.Path() / "replayed.jsonl";
        ASSERT_EQ(RunGame({"--headless", "--replay", replay.string(), "--trace", replayed.string()}),
                  0);
        const std::string again = ReadWhole(replayed);
        // An empty replay trace would be found at offset 0 and equal an empty piece, so the checks
        // below would pass without comparing anything.
        ASSERT_FALSE(again.empty());
        // The replay's first line, newline included, marks where its trace begins within the
        // original, which may hold earlier lines.
        const std::size_t at = original.find(again.substr(0, again.find('\n') + 1));
        ASSERT_NE(at, std::string::npos) << "the replay starts with its race's scene load";
        EXPECT_EQ(original.substr(at, again.size()), again) << "the replay runs the same race";
    }
}

}  // namespace
}  // namespace lapout::test
