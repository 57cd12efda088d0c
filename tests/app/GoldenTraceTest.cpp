// A whole race of a small fixed scene must come out exactly as it did when
// this hash was taken: any change to movement, physics, the referee, the
// order of a frame or the random draws shows up here. When a change is meant
// to alter the simulation, run the test, check the new trace, and replace
// kGoldenHash with the value the failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestWorld.h"

namespace lapout::test {
namespace {

constexpr std::uint64_t kGoldenHash = 0xf27f985c52b3549b;

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST(GoldenTrace, TheSmallRaceRunsExactlyAsRecorded) {
    TempDir dir;
    const auto trace = dir.Path() / "trace.jsonl";
    const std::string command = std::string(LAPOUT_BINARY) + " --headless --scene-file '" +
                                LAPOUT_TEST_DATA + "/race_small.json' --seed 7 --trace '" +
                                trace.string() + "' --data-dir '" + (dir.Path() / "data").string() +
                                "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(trace, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("\"ev\":\"win\""), std::string::npos) << "the race must end with a winner";
    EXPECT_EQ(Fnv1a(bytes), kGoldenHash)
        << "the simulation changed; new hash 0x" << std::hex << Fnv1a(bytes);
}

}  // namespace
}  // namespace lapout::test
