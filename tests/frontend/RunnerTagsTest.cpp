#include <gtest/gtest.h>

#include <string>

#include "frontend/RunnerTags.h"
#include "online/RoomRunner.h"
#include "support/RunnerFixture.h"
#include "view/Mat4.h"
#include "view/MotionHistory.h"

namespace lapout {
namespace {

// A 1280 x 720 race: the Jump button in the bottom-right corner, the pause
// control in the top-right one.
ScreenControls RaceScreen() {
    ScreenControls s;
    s.screenWidth = 1280;
    s.screenHeight = 720;
    s.bottomBand = 144;
    s.AddControl({1044, 576, 220, 72});
    s.AddControl({1118, 12, 150, 48});
    return s;
}

bool Overlaps(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Where a runner's head projects, the tag follows, but it stays whole on
// the screen and off every control: above the Jump button, under the pause
// control where nothing fits above it.
TEST(RunnerTags, FollowTheRunnerOnScreenAndOffTheControls) {
    const RunnerTags::Style style;  // 21 px words, 8 / 3 padding, a 14 px arrow, 12 px margins
    const float textWidth = 80;     // a 96 x 27 box
    struct Case {
        const char* what;
        float x, y;
        float tipX, tipY;  // where the arrow ends up
        float boxX, boxY;
    };
    const Case cases[] = {
        {"free", 400, 300, 400, 300, 352, 259},
        {"thrown above the view", 400, -200, 400, 53, 352, 12},
        {"fallen below the view", 400, 900, 400, 708, 352, 667},
        {"at the left edge", 0, 300, 26, 300, 12, 259},
        {"at the right edge", 1300, 300, 1254, 300, 1172, 259},
        {"over the Jump button", 1100, 620, 1100, 570, 1052, 529},
        {"under the pause control", 1190, 40, 1190, 107, 1142, 66},
    };
    const ScreenControls screen = RaceScreen();
    for (const Case& c : cases) {
        const RunnerTag tag =
            RunnerTags::Place("You", true, c.x, c.y, c.y + 70, textWidth, screen, style);
        EXPECT_FALSE(tag.below) << c.what;
        EXPECT_FLOAT_EQ(tag.tipX, c.tipX) << c.what;
        EXPECT_FLOAT_EQ(tag.tipY, c.tipY) << c.what;
        EXPECT_FLOAT_EQ(tag.box.x, c.boxX) << c.what;
        EXPECT_FLOAT_EQ(tag.box.y, c.boxY) << c.what;
        EXPECT_FLOAT_EQ(tag.box.width, 96) << c.what;
        EXPECT_FLOAT_EQ(tag.box.height, 27) << c.what;
        for (const CanvasRect& control : screen.controls) {
            const CanvasRect whole{tag.box.x, tag.box.y, tag.box.width, tag.tipY - tag.box.y};
            EXPECT_FALSE(Overlaps(whole, control)) << c.what;
        }
    }
}

// Controls stacked one over another are passed one by one.
TEST(RunnerTags, PassStackedControls) {
    ScreenControls screen = RaceScreen();
    screen.AddControl({1044, 500, 220, 60});
    const RunnerTag tag = RunnerTags::Place("Bob", false, 1100, 620, 690, 80, screen, {});
    EXPECT_FLOAT_EQ(tag.tipY, 494);
    EXPECT_FALSE(tag.player);
    EXPECT_EQ(tag.text, "Bob");
}

// Where the tag over the head would cover words (the countdown's lines over
// the runners on "Ready"), it hangs under the feet, its arrow up; where that
// spot is taken too, or off the screen, it stays over the head.
TEST(RunnerTags, HangUnderTheFeetRatherThanCoverWords) {
    ScreenControls screen = RaceScreen();
    screen.labels.push_back({440, 180, 400, 44});  // "Last over the line each lap is out"
    const RunnerTags::Style style;
    const RunnerTag under = RunnerTags::Place("You", true, 490, 245, 330, 40, screen, style);
    EXPECT_TRUE(under.below);
    EXPECT_FLOAT_EQ(under.tipX, 490);
    EXPECT_FLOAT_EQ(under.tipY, 336);
    EXPECT_FLOAT_EQ(under.box.y, 350);

    const RunnerTag clear = RunnerTags::Place("You", true, 200, 245, 330, 40, screen, style);
    EXPECT_FALSE(clear.below);  // beside the words: over the head as ever

    screen.labels.push_back({440, 340, 400, 44});  // words under the feet as well
    EXPECT_FALSE(RunnerTags::Place("You", true, 490, 245, 330, 40, screen, style).below);
    screen.labels.pop_back();
    // Feet at the screen's foot: no room under them.
    EXPECT_FALSE(RunnerTags::Place("You", true, 490, 245, 700, 40, screen, style).below);
    // The Jump button under the feet.
    EXPECT_FALSE(RunnerTags::Place("You", true, 1100, 245, 560, 40, screen, style).below);
}

}  // namespace
}  // namespace lapout


namespace lapout::test {
namespace {

class RunnerTagsOnline : public RunnerFixture {};

// In an online race every human's runner is tagged: this machine's player
// "You", each friend by the name the room gave them; a computer runner is
// not. The player's own tag comes last, drawn over the others.
TEST_F(RunnerTagsOnline, NameEveryHumansRunner) {
    Floor(-10.0f, 10.0f, 0.0f);
    TestRunner mine = AddRunner({-0.5f, -0.5f, 0.0f});
    TestRunner bob = AddRunner({0.5f, -0.5f, 0.0f});
    AddRunner({0.0f, -0.5f, 0.0f});  // the computer's
    mine.object->SetTag("Player");
    auto& seat = bob.object->AddComponent<RoomRunner>();
    seat.slot = 1;
    seat.playerName = "Bob";
    Track(seat);
    Create();

    ScreenControls screen;
    screen.screenWidth = 1000;
    screen.screenHeight = 1000;
    const MotionHistory motion;  // nothing seen yet: every runner where it stands
    // Clip space is the world here: x from -1 to 1 across the screen.
    const auto tags = RunnerTags::Of(world, motion, Mat4::Identity(), 1.0f, screen, {},
                                     [](const std::string& text) { return 10.0f * text.size(); });
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].text, "Bob");
    EXPECT_FALSE(tags[0].player);
    EXPECT_FLOAT_EQ(tags[0].tipX, 750.0f);
    EXPECT_EQ(tags[1].text, "You");
    EXPECT_TRUE(tags[1].player);
    EXPECT_FLOAT_EQ(tags[1].tipX, 250.0f);
}

}  // namespace
}  // namespace lapout::test
