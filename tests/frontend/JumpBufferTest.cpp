/*
 * Checks, with times passed in by hand, how long a jump press stays due and what ends or renews
 * it.
 */
#include <gtest/gtest.h>

#include "frontend/JumpBuffer.h"

namespace lapout {
namespace {

TEST(JumpBuffer, HeldPressIsDueForATenthOfASecond) {
    struct Case {
        double later;
        bool due;
    };
    for (const Case c : {Case{0.0, true}, Case{1.0 / 60.0, true}, Case{6.0 / 60.0, true},
                         Case{0.1, true}, Case{7.0 / 60.0, false}, Case{1.0, false}}) {
        SCOPED_TRACE(c.later);
        JumpBuffer b;
        b.Press(2.0);
        // In doubles, 2.0 + 0.1 - 2.0 is slightly above 0.1, yet the press must still be due.
        EXPECT_EQ(b.Due(2.0 + c.later), c.due);
    }
}

TEST(JumpBuffer, NothingIsDueWithoutAPressOrAfterItWasTaken) {
    JumpBuffer b;
    EXPECT_FALSE(b.Due(0.0));
    b.Press(1.0);
    b.Taken();
    EXPECT_FALSE(b.Held());
    EXPECT_FALSE(b.Due(1.01));
}

TEST(JumpBuffer, ANewerPressRestartsTheHold) {
    JumpBuffer b;
    b.Press(1.0);
    b.Press(1.08);
    EXPECT_TRUE(b.Due(1.15));
}

}  // namespace
}  // namespace lapout
