#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lockstep/RefusalLog.h"

namespace lapout {
namespace {

// A flood of refusals makes a line at once and then one counted line per
// interval, whatever the flood's size.
TEST(RefusalLog, TheFirstIsLoggedAtOnceTheRestCountedOncePerInterval) {
    std::vector<std::string> lines;
    RefusalLog log(std::chrono::seconds(10), [&](const std::string& l) { lines.push_back(l); });
    const RefusalLog::Clock::time_point t0{std::chrono::seconds(100)};
    for (int i = 0; i < 1000; ++i) log.Note("connection: crowded", t0 + std::chrono::milliseconds(i));
    log.Note("room: full", t0);
    log.Flush(t0 + std::chrono::milliseconds(9999));
    EXPECT_EQ(lines, (std::vector<std::string>{"connection: crowded: refused 1", "room: full: refused 1"}));
    log.Flush(t0 + std::chrono::seconds(10));
    log.Flush(t0 + std::chrono::seconds(30));  // nothing new: nothing said
    EXPECT_EQ(lines.back(), "connection: crowded: refused 999 in the last 10 s");
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace lapout
