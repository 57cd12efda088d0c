#include <gtest/gtest.h>

#include "frontend/DrawScale.h"

namespace lapout {
namespace {

// Feeds `frames` frames `ms` apart; returns the scale after them.
float After(DrawScale& scale, double& now, int frames, double ms) {
    for (int i = 0; i < frames; ++i) scale.Frame(now += ms);
    return scale.Scale();
}

TEST(DrawScale, SmoothFramesKeepTheStartingScale) {
    for (const bool software : {false, true}) {
        DrawScale scale(software);
        double now = 0.0;
        EXPECT_FLOAT_EQ(After(scale, now, 600, 1000.0 / 60.0), software ? 0.5f : 1.0f);
    }
}

TEST(DrawScale, SlowFramesStepDownToTheFloorAndStayThere) {
    DrawScale scale(false);
    double now = 0.0;
    EXPECT_FLOAT_EQ(After(scale, now, DrawScale::kWindow + 1, 30.0), DrawScale::kStep);
    EXPECT_FLOAT_EQ(After(scale, now, 2000, 30.0), DrawScale::kFloor);
    EXPECT_FLOAT_EQ(After(scale, now, 600, 1000.0 / 60.0), DrawScale::kFloor);
}

// A hidden tab's long gaps and a few slow frames among smooth ones are not
// a slow renderer.
TEST(DrawScale, GapsAndAFewSlowFramesChangeNothing) {
    DrawScale scale(false);
    double now = 0.0;
    for (int i = 0; i < 200; ++i) {
        scale.Frame(now += (i % 5 == 0) ? 40.0 : 16.0);
        if (i % 50 == 0) scale.Frame(now += 2000.0);
    }
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
}

}  // namespace
}  // namespace lapout
