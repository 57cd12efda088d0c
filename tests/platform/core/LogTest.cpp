#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace lapout {
namespace {

// A run of many races logs without end; the log must hand every line on but
// keep only a recent tail, with the newest line last.
TEST(LogTest, SinksSeeEveryLineWhileOnlyARecentTailIsKept) {
    Log log;
    std::size_t seen = 0;
    std::string lastSeen;
    log.AddSink([&](const std::string& line) {
        ++seen;
        lastSeen = line;
    });
    const std::size_t total = 10 * Log::kKeptLines + 7;
    for (std::size_t i = 0; i < total; ++i) log.Info("line " + std::to_string(i));

    EXPECT_EQ(seen, total);
    EXPECT_EQ(lastSeen, "line " + std::to_string(total - 1));
    ASSERT_GE(log.Lines().size(), Log::kKeptLines);
    EXPECT_LE(log.Lines().size(), 2 * Log::kKeptLines);
    EXPECT_EQ(log.Lines().back(), lastSeen);
    // The kept lines are the latest ones, in order, without gaps.
    const std::size_t first = total - log.Lines().size();
    for (std::size_t i = 0; i < log.Lines().size(); ++i)
        ASSERT_EQ(log.Lines()[i], "line " + std::to_string(first + i));
    EXPECT_TRUE(log.Contains(lastSeen));
    EXPECT_FALSE(log.Contains("line 0"));
}

}  // namespace
}  // namespace lapout
