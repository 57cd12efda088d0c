#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/FixedStep.h"

namespace lapout {
namespace {

// Ten seconds of real time rendered at various rates always make 600 logic
// frames: the logic rate does not follow the render rate.
TEST(FixedStep, LogicRateStaysSixtyWhateverTheRenderRate) {
    struct Case {
        double renderFps;
    };
    for (const Case c : {Case{24.0}, Case{30.0}, Case{59.94}, Case{60.0}, Case{75.0}, Case{144.0},
                         Case{240.0}, Case{1000.0}}) {
        SCOPED_TRACE(c.renderFps);
        FixedStep clock;
        const int frames = static_cast<int>(std::lround(10.0 * c.renderFps));
        long steps = 0;
        int most = 0;
        for (int i = 0; i < frames; ++i) {
            const int n = clock.Advance(1.0 / c.renderFps);
            steps += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(static_cast<double>(steps), static_cast<double>(frames) / c.renderFps * 60.0,
                    1.0);
        EXPECT_LE(most, c.renderFps >= 60.0 ? 1 : 3);
        EXPECT_GE(clock.Alpha(), 0.0);
        EXPECT_LT(clock.Alpha(), 1.0);
    }
}

TEST(FixedStep, UnevenFramesStillAddUp) {
    FixedStep clock;
    long steps = 0;
    // Alternating short and long frames, as a busy machine renders them.
    for (int i = 0; i < 600; ++i) steps += clock.Advance(i % 2 == 0 ? 0.004 : 0.029);
    EXPECT_NEAR(static_cast<double>(steps), 300 * 0.033 * 60.0, 1.0);
}

TEST(FixedStep, AStallPaysAtMostTheCapAndForgetsTheRest) {
    FixedStep clock(1.0 / 60.0, 5);
    EXPECT_EQ(clock.Advance(2.0), 5);
    EXPECT_LT(clock.Alpha(), 1.0);
    // The next ordinary frame is ordinary again, not a catch-up burst.
    EXPECT_LE(clock.Advance(1.0 / 60.0), 2);
}

TEST(FixedStep, NoTimeOrBadTimeRunsNothing) {
    FixedStep clock;
    EXPECT_EQ(clock.Advance(0.0), 0);
    EXPECT_EQ(clock.Advance(-1.0), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(clock.Alpha(), 0.0);
    EXPECT_EQ(clock.Advance(1.0 / 60.0), 1);
}

TEST(FixedStep, ResetDropsBankedTime) {
    FixedStep clock;
    EXPECT_EQ(clock.Advance(0.9 / 60.0), 0);
    clock.Reset();
    EXPECT_EQ(clock.Advance(0.5 / 60.0), 0);
    EXPECT_NEAR(clock.Alpha(), 0.5, 1e-9);
}

}  // namespace
}  // namespace lapout
