/*
 * Checks the time label of a ghost and its linear fade, including values outside the normal range.
 */
#include <gtest/gtest.h>

#include "frontend/GhostFade.h"

namespace lapout {
namespace {

TEST(GhostFade, TheTagReadsAsARaceTime) {
    // 48.25 is exact in binary, a true tie between 48.2 and 48.3; the tag takes the upper.
    EXPECT_EQ(GhostFade::Tag(48.25), "Best 0:48.3");
    EXPECT_EQ(GhostFade::Tag(59.96), "Best 1:00.0") << "rounded up into the next minute";
    EXPECT_EQ(GhostFade::Tag(125.0), "Best 2:05.0");
    EXPECT_EQ(GhostFade::Tag(-1.0), "Best 0:00.0");
}

TEST(GhostFade, TheGhostFadesOutOnceTheRaceIsDecided) {
    EXPECT_EQ(GhostFade::Opacity(-1.0f), 1.0f) << "not decided yet";
    EXPECT_EQ(GhostFade::Opacity(0.0f), 1.0f);
    EXPECT_NEAR(GhostFade::Opacity(0.5f * GhostFade::kSeconds), 0.5f, 1e-6f);
    EXPECT_EQ(GhostFade::Opacity(GhostFade::kSeconds), 0.0f);
    EXPECT_EQ(GhostFade::Opacity(10.0f), 0.0f);
}

}  // namespace
}  // namespace lapout
