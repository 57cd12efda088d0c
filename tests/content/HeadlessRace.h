#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "platform/core/Math.h"

namespace lapout::test {

// One headless run of the shipped game, in this process, through the same
// GameRuntime and HeadlessRunner as `lapout --headless`.
struct HeadlessRun {
    int exitCode = -1;
    HeadlessRunner::Summary summary;
    // Runners counted in each race scene when it loaded (CharacterMovement).
    std::vector<std::size_t> runnersPerRace;
    // Every time a runner stood outside the course's bounds: "scene: name at x, y".
    std::vector<std::string> outOfBounds;
    std::string out;
    std::string err;
};

struct HeadlessRunSettings {
    std::int32_t scene = 1;
    std::uint64_t seed = 1;
    bool autoplay = true;
    std::int32_t races = 1;
    double maxSeconds = 300.0;
    std::filesystem::path dataDir;  // empty: saved values in memory
};

HeadlessRun RunHeadless(const HeadlessRunSettings& settings);

}  // namespace lapout::test
