// Replays every fuzzing corpus file through the same entry the fuzzers use,
// so builds without clang still check that no known input crashes, leaks (under
// the sanitizer build) or hangs a loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace lapout::fuzz {
namespace {

// The corpus lies beside the assets directory, not inside it, hence the step up through "..".
const std::filesystem::path kCorpus =
    std::filesystem::path(LAPOUT_TEST_ASSETS) / ".." / "fuzz" / "corpus";

// Takes only the files directly in the target's directory. A missing directory makes the iterator
// throw, which fails the test.
std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / target)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting replays the files in the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes, whitespace included. A file that can't be opened
    // gives an empty vector, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryFileIsLoadedOrRefusedCleanly) {
    // Built once, on the first run, and shared by later parameters in the same process, so the
    // targets called on it must cope with what earlier inputs left behind.
    static FuzzTargets targets(LAPOUT_TEST_ASSETS);
    const std::string target = GetParam();
    const auto files = CorpusFiles(target);
    // Without this an empty directory would pass, as the loop would have nothing to run.
    ASSERT_FALSE(files.empty()) << "no corpus in " << (kCorpus / target);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<std::uint8_t> bytes = Bytes(file);
        if (target == "scene") {
            targets.Scene(bytes.data(), bytes.size());
        } else if (target == "template") {
            targets.Template(bytes.data(), bytes.size());
        } else if (target == "room") {
            FuzzTargets::RoomPacket(bytes.data(), bytes.size());
        } else if (target == "replay") {
            FuzzTargets::ReplayText(bytes.data(), bytes.size());
        } else if (target == "replay_run") {
            targets.ReplayRun(bytes.data(), bytes.size());
        } else {
            // Reached by "input", but also by any name without a branch above, so a new target
            // needs its own branch as well as its entry in the list below.
            FuzzTargets::Input(bytes.data(), bytes.size());
        }
    }
}

// Each name serves as corpus directory, branch selector and test name suffix, so it must keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, CorpusReplay,
                         ::testing::Values("scene", "template", "input", "replay", "replay_run",
                                           "room"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace lapout::fuzz
