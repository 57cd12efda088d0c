#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "view/MotionHistory.h"

namespace lapout::test {
namespace {

// A runner drawn at x = 1 by a wrong prediction turns out to be at x = 3:
// it slides over in about a tenth of a second, never back past where it
// was drawn nor beyond where it is.
TEST(MotionHistory, ACorrectionSlidesOverInsteadOfSnapping) {
    TestWorld test;
    GameObject& runner = test.world().CreateObject("runner");
    MotionHistory motion;
    runner.SetPosition({0.0f, 0.0f, 0.0f});
    motion.Capture(test.world());
    runner.SetPosition({1.0f, 0.0f, 0.0f});
    motion.Capture(test.world());
    EXPECT_FLOAT_EQ(motion.Position(runner, 1.0f).x, 1.0f);

    runner.SetPosition({3.0f, 0.0f, 0.0f});  // where it truly is
    motion.Correct(MotionHistory::Key(runner), {-2.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(motion.Position(runner, 1.0f).x, 1.0f);  // still drawn where it was
    float drawn = 1.0f;
    for (int frame = 1; frame <= 8; ++frame) {
        runner.SetPosition({3.0f + 0.1f * static_cast<float>(frame), 0.0f, 0.0f});
        motion.Capture(test.world());
        for (float alpha : {0.0f, 0.5f, 1.0f}) {
            const float x = motion.Position(runner, alpha).x;
            EXPECT_GE(x, drawn - 1e-4f) << "frame " << frame << ", alpha " << alpha;
            EXPECT_LE(x, runner.Position().x + 1e-4f) << "frame " << frame;
            drawn = x;
        }
    }
    // 8 frames (133 ms) on, less than a twentieth of the jump is left.
    EXPECT_NEAR(motion.Position(runner, 1.0f).x, runner.Position().x, 0.1f);
    motion.Clear();
    motion.Capture(test.world());
    EXPECT_FLOAT_EQ(motion.Position(runner, 1.0f).x, runner.Position().x);
}

}  // namespace
}  // namespace lapout::test
