#include <gtest/gtest.h>

#include <string>

#include "platform/lockstep/ServerSummary.h"

namespace lapout {
namespace {

// Once a minute: what is open now, and the refusals since the last line by
// reason, counted afresh for each line.
TEST(ServerSummary, OneLineAMinuteWithTheRefusalsSinceTheLast) {
    const ServerSummary::Clock::time_point t0{std::chrono::seconds(500)};
    ServerSummary summary(std::chrono::seconds(60), t0);
    summary.Refused("no such room");
    summary.Refused("room full");
    summary.Refused("no such room");
    const ServerSummary::Now state{3, 2, 11, 12};
    EXPECT_EQ(summary.Due(t0 + std::chrono::seconds(59), state), "");
    EXPECT_EQ(summary.Due(t0 + std::chrono::seconds(60), state),
              "summary: 3 rooms (2 racing), 11 players, 12 connections; refused in the last 60 s: "
              "no such room 2, room full 1");
    EXPECT_EQ(summary.Due(t0 + std::chrono::seconds(119), state), "");
    EXPECT_EQ(summary.Due(t0 + std::chrono::seconds(121), {}),
              "summary: 0 rooms (0 racing), 0 players, 0 connections; refused in the last 61 s: "
              "none");
}

}  // namespace
}  // namespace lapout
