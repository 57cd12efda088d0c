// The same seed plays the same game: `lapout --headless --trace` writes the
// same bytes twice, and another seed plays a different one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestWorld.h"

namespace lapout::test {
namespace {

std::string TraceOf(const TempDir& dir, const std::string& name, int seed) {
    const auto trace = dir.Path() / (name + ".jsonl");
    const auto data = dir.Path() / (name + "-data");
    const std::string command =
        std::string(LAPOUT_BINARY) + " --headless --autoplay --scene 0 --races 2" +
        " --max-seconds 900 --seed " + std::to_string(seed) + " --data-dir '" + data.string() +
        "' --trace '" + trace.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(trace, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Determinism, SameSeedSameTraceOtherSeedOtherTrace) {
    TempDir dir;
    const std::string first = TraceOf(dir, "first", 5);
    const std::string again = TraceOf(dir, "again", 5);
    const std::string other = TraceOf(dir, "other", 6);
    ASSERT_FALSE(first.empty());
    // Two races from the menu: loads, jumps, eliminations and the saved progress.
    EXPECT_NE(first.find("\"ev\":\"win\""), std::string::npos);
    EXPECT_NE(first.find("\"ev\":\"pref_write\""), std::string::npos);
    EXPECT_TRUE(first == again) << "the same seed gave different traces";
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace lapout::test
