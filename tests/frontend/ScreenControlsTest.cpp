#include <gtest/gtest.h>

#include "frontend/ScreenControls.h"
#include "frontend/WidgetWalk.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// A race's widgets as the levels lay them out: the Jump button and the hint
// along the bottom, a label and the roster along the top, a panel in the
// upper half with a button at its foot, and a label along the bottom that
// has nothing to say yet.
constexpr const char* kRaceWidgets = R"({"objects": [
  {"name": "jump", "components": [{"type": "UIButton", "label": "Jump", "anchorX": 1, "anchorY": 1,
     "offsetX": -236, "offsetY": -144, "width": 220, "height": 72}]},
  {"name": "hint", "components": [{"type": "UIImage", "anchorX": 0.5, "anchorY": 1,
     "offsetX": -340, "offsetY": -138, "width": 680, "height": 60, "color": [0, 0, 0, 0.8]}]},
  {"name": "lap", "components": [{"type": "UILabel", "text": "Lap 2 of 5", "anchorX": 0.5,
     "offsetX": -150, "offsetY": 12, "width": 300, "height": 44}]},
  {"name": "panel", "components": [{"type": "UIImage", "offsetX": 20, "offsetY": 20, "width": 400,
     "height": 200, "color": [0, 0, 0, 1]}],
   "children": [{"name": "foot", "components": [{"type": "UIButton", "label": "Next",
     "anchorY": 1, "offsetY": -48, "width": 185, "height": 48}]}]},
  {"name": "quiet", "components": [{"type": "UILabel", "text": "", "anchorY": 1, "offsetY": -400,
     "width": 300, "height": 44}]}
]})";

struct ControlsFixture {
    test::TestWorld t;
    explicit ControlsFixture(const char* scene = kRaceWidgets) { t.LoadScene(scene); }
    ScreenControls On(float canvasWidth, float canvasHeight, float scale, float left, float top,
                      float screenWidth, float screenHeight) {
        return ScreenControls::Of(WidgetWalk::Views(t.world(), canvasWidth, canvasHeight),
                                  canvasHeight, scale, left, top, screenWidth, screenHeight);
    }
};

// The band runs from the bottom edge to the highest widget anchored there
// (the Jump button's top), in screen pixels at the canvas's scale; widgets
// at the top, a panel's foot in the upper half and a label with nothing to
// show stay out of it.
TEST(ScreenControls, BandReachesTheHighestWidgetAlongTheBottom) {
    ControlsFixture f;
    struct Case {
        float canvasWidth, canvasHeight, scale, screenWidth, screenHeight, band;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 1280, 720, 144},     // the desktop at 16:9
        {1706.67f, 720, 1.5f, 2560, 1080, 216},  // 21:9
        {1558.15f, 720, 390.0f / 720.0f, 844, 390, 144 * 390.0f / 720.0f},  // a phone on its side
        // Upright the hint reaches the Jump button's corner and is lifted
        // over it (CanvasLayout::KeepControlsClear): the band is the hint's.
        {720, 1558.15f, 390.0f / 720.0f, 390, 844, (144 + 8 + 60) * 390.0f / 720.0f},
    };
    for (const Case& c : cases) {
        const ScreenControls s =
            f.On(c.canvasWidth, c.canvasHeight, c.scale, 0, 0, c.screenWidth, c.screenHeight);
        EXPECT_NEAR(s.bottomBand, c.band, 0.01f) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_NEAR(s.BandShare(), c.band / c.screenHeight, 0.0001f);
    }
}

// Every control is kept, where the screen shows it: scaled and moved with
// the canvas; images and labels are not controls.
TEST(ScreenControls, ControlsAreWhereTheScreenShowsThem) {
    ControlsFixture f;
    const ScreenControls s = f.On(1280, 720, 0.5f, 10, 20, 660, 400);
    ASSERT_EQ(s.controls.size(), 2u);
    EXPECT_FLOAT_EQ(s.controls[0].x, 10 + 0.5f * (1280 - 236));
    EXPECT_FLOAT_EQ(s.controls[0].y, 20 + 0.5f * (720 - 144));
    EXPECT_FLOAT_EQ(s.controls[0].width, 110);
    EXPECT_FLOAT_EQ(s.controls[0].height, 36);
    EXPECT_FLOAT_EQ(s.controls[1].y, 20 + 0.5f * (20 + 200 - 48));
    // Words shown are kept apart; a label with nothing to say is not.
    ASSERT_EQ(s.labels.size(), 1u);
    EXPECT_FLOAT_EQ(s.labels[0].x, 10 + 0.5f * (640 - 150));
    EXPECT_FLOAT_EQ(s.labels[0].y, 20 + 0.5f * 12);
}

// The banner's strip counts when it is taller than the widgets' band, and
// a band never reaches past the screen.
TEST(ScreenControls, TheBannerStripJoinsTheBand) {
    ControlsFixture f;
    ScreenControls s = f.On(1280, 720, 1, 0, 0, 1280, 720);
    s.AddBottomStrip(56);
    EXPECT_FLOAT_EQ(s.bottomBand, 144);
    s.AddBottomStrip(200);
    EXPECT_FLOAT_EQ(s.bottomBand, 200);
    s.AddBottomStrip(5000);
    EXPECT_FLOAT_EQ(s.bottomBand, 720);

    ControlsFixture none(R"({"objects": []})");
    ScreenControls empty = none.On(1280, 720, 1, 0, 0, 1280, 720);
    EXPECT_FLOAT_EQ(empty.bottomBand, 0);
    empty.AddBottomStrip(56);
    EXPECT_FLOAT_EQ(empty.BandShare(), 56.0f / 720.0f);
    EXPECT_FLOAT_EQ(ScreenControls{}.BandShare(), 0.0f);
}

}  // namespace
}  // namespace lapout
