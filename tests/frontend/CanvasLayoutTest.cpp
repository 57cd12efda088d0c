/*
 * Builds small widget trees in a test world and compares the rectangles CanvasLayout gives them
 * with positions worked out by hand. Widget creates an object with its anchor, offset and size;
 * Place then returns the active widgets, which Placed turns into rectangles by name and Order into
 * a sequence of names. Each call to Place reflects the tree as it then stands, so a test can
 * change the tree or the canvas size and ask again. The last test takes its canvas sizes from
 * FitWindow and scales the results back to window units.
 */
#include <gtest/gtest.h>

#include <map>

#include "frontend/CanvasLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

class CanvasLayoutTest : public ::testing::Test {
  protected:
    test::TestWorld t;

    // The anchor is a fraction of the parent's size, and the offset leads from that point to the
    // widget's top left corner. A null parent leaves the object at the root, where the canvas
    // itself serves as the parent rectangle. The returned reference lets a test hang further
    // widgets below this one.
    template <class W = UIImage>
    W& Widget(const std::string& name, GameObject* parent, float ax, float ay, float ox, float oy,
              float w, float h) {
        GameObject& o = t->CreateObject(name);
        if (parent != nullptr) o.SetParent(parent);
        W& widget = o.AddComponent<W>();
        widget.anchorX = ax;
        widget.anchorY = ay;
        widget.offsetX = ox;
        widget.offsetY = oy;
        widget.width = w;
        widget.height = h;
        return widget;
    }
    // Uses the default canvas, 1280 by 720. Names must be unique within a test, since a second
    // object of the same name would overwrite the first one's rectangle.
    std::map<std::string, CanvasRect> Placed() {
        std::map<std::string, CanvasRect> out;
        for (const PlacedWidget& p : CanvasLayout::Place(t.world())) out[p.object->Name()] = p.rect;
        return out;
    }
    // Keeps the sequence Place returns, which the map in Placed loses by sorting on the name.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (const PlacedWidget& p : CanvasLayout::Place(t.world()))
            out.push_back(p.object->Name());
        return out;
    }
};

void ExpectRect(const CanvasRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(CanvasLayoutTest, AnchorsArePointsOfTheParentMovedByTheOffset) {
    auto& panel = Widget("panel", nullptr, 0.5f, 0.5f, -220, -260, 440, 520);
    Widget<UILabel>("title", &panel.gameObject(), 0, 0, 20, 16, 400, 48);
    Widget("corner", &panel.gameObject(), 1, 1, -10, -10, 10, 10);
    Widget("bottomRight", nullptr, 1, 1, -100, -40, 100, 40);
    const auto placed = Placed();
    // The panel starts at 1280 / 2 - 220 = 420 and 720 / 2 - 260 = 100. Its children count from
    // there: the corner's x is 420 + 440 - 10 = 850, its y 100 + 520 - 10 = 610.
    ExpectRect(placed.at("panel"), 420, 100, 440, 520);
    ExpectRect(placed.at("title"), 440, 116, 400, 48);
    ExpectRect(placed.at("corner"), 850, 610, 10, 10);
    ExpectRect(placed.at("bottomRight"), 1180, 680, 100, 40);
}

// A phone held upright: the canvas is 720 wide. A dialog's full-design
// backdrop stretches over that canvas, so its centred panel is centred on it.
TEST_F(CanvasLayoutTest, OnAnotherCanvasAnchorsFollowItAndFullDesignWidgetsCoverIt) {
    auto& backdrop = Widget("backdrop", nullptr, 0, 0, 0, 0, 1280, 720);
    auto& panel = Widget("panel", &backdrop.gameObject(), 0.5f, 0.5f, -280, -140, 560, 280);
    Widget("corner", &panel.gameObject(), 1, 1, -10, -10, 10, 10);
    Widget("bottomRight", nullptr, 1, 1, -100, -40, 100, 40);
    std::map<std::string, CanvasRect> placed;
    for (const PlacedWidget& p : CanvasLayout::Place(t.world(), 720, 1280))
        placed[p.object->Name()] = p.rect;
    ExpectRect(placed.at("backdrop"), 0, 0, 720, 1280);
    // Half of the stretched backdrop less the offset: 720 / 2 - 280 = 80 and 1280 / 2 - 140 = 500.
    // A backdrop left 1280 wide would put the panel at x = 360, partly off the canvas.
    ExpectRect(placed.at("panel"), 80, 500, 560, 280);
    ExpectRect(placed.at("corner"), 630, 770, 10, 10);
    ExpectRect(placed.at("bottomRight"), 620, 1240, 100, 40);
    // On the design canvas nothing is stretched.
    ExpectRect(Placed().at("backdrop"), 0, 0, 1280, 720);
}

// The race's bottom row: a hint band centred at the bottom and the Jump
// button in the corner, as on every course; a dialog's panel with its button;
// a label on a button. Upright (720 wide) the band would reach the button.
TEST_F(CanvasLayoutTest, WhatTakesNoPressesNeverLiesPartlyOverAControl) {
    auto& band = Widget("band", nullptr, 0.5f, 1, -340, -138, 680, 60);
    Widget<UILabel>("hint", &band.gameObject(), 0, 0, 10, 0, 660, 60);
    auto& jump = Widget<UIButton>("jump", nullptr, 1, 1, -236, -144, 220, 72);
    Widget<UILabel>("jumpText", &jump.gameObject(), 0, 0, 0, 0, 220, 72);
    auto& panel = Widget("panel", nullptr, 0.5f, 0.5f, -280, -140, 560, 280);
    Widget<UIButton>("yes", &panel.gameObject(), 0, 0, 40, 120, 230, 52);
    // A panel with a control of its own that lies partly over Jump.
    auto& card = Widget("card", nullptr, 1, 1, -260, -180, 200, 100);
    Widget<UIButton>("ok", &card.gameObject(), 0, 0, 10, 50, 80, 40);
    struct Case {
        float width, height, bandY;
    };
    // At 1280 wide the band ends at x = 980, short of Jump at 1044, and stays at 720 - 138 = 582.
    // At 720 wide it spans 20 to 700 and would run into Jump, which starts at 484, so it moves up
    // until its 60 units end 8 above Jump's top edge at height - 144.
    for (const Case c : {Case{1280, 720, 582}, Case{720, 1558, 1558 - 144 - 8 - 60}}) {
        std::map<std::string, CanvasRect> placed;
        for (const PlacedWidget& p : CanvasLayout::Place(t.world(), c.width, c.height))
            placed[p.object->Name()] = p.rect;
        SCOPED_TRACE(std::to_string(c.width));
        EXPECT_FLOAT_EQ(placed.at("band").y, c.bandY);
        EXPECT_FLOAT_EQ(placed.at("hint").y, c.bandY);  // moved with its band
        EXPECT_FLOAT_EQ(placed.at("jump").y, c.height - 144);
        EXPECT_FLOAT_EQ(placed.at("jumpText").y, c.height - 144);
        // The panel covers its own button completely rather than partly, so it stays centred.
        EXPECT_FLOAT_EQ(placed.at("panel").y, c.height / 2 - 140);
        EXPECT_FLOAT_EQ(placed.at("card").y, c.height - 180);
    }
}

TEST_F(CanvasLayoutTest, AListStacksItsActiveChildrenInSiblingOrder) {
    auto& list = Widget<UIList>("list", nullptr, 0, 0, 16, 16, 220, 300);
    list.spacing = 4;
    auto& a =
        Widget("a", &list.gameObject(), 0.5f, 0.5f, 99, 99, 220, 28);  // a list ignores anchors
    auto& b = Widget("b", &list.gameObject(), 0, 0, 0, 0, 200, 40);
    auto& hidden = Widget("hidden", &list.gameObject(), 0, 0, 0, 0, 220, 28);
    auto& c = Widget("c", &list.gameObject(), 0, 0, 0, 0, 220, 28);
    Widget<UILabel>("cName", &c.gameObject(), 0, 0, 8, 0, 204, 28);
    hidden.gameObject().SetActive(false);
    // Moves c ahead of a and b although it was created last, so the expected order can't come from
    // creation order alone.
    c.gameObject().SetSiblingIndex(0);  // the newest row goes on top
    (void)a;
    (void)b;
    const auto placed = Placed();
    ExpectRect(placed.at("c"), 16, 16, 220, 28);
    ExpectRect(placed.at("cName"), 24, 16, 204, 28);
    // Each row starts below the previous one's height plus the spacing: 16 + 28 + 4 = 48 for a,
    // then 48 + 28 + 4 = 80 for b. Widths stay the widgets' own, so b keeps its 200.
    ExpectRect(placed.at("a"), 16, 48, 220, 28);
    ExpectRect(placed.at("b"), 16, 80, 200, 40);
    EXPECT_EQ(placed.count("hidden"), 0u);
    // A parent comes before its children, and a row's whole subtree before the next row: cName
    // follows c directly.
    EXPECT_EQ(Order(), (std::vector<std::string>{"list", "c", "cName", "a", "b"}));
}

TEST_F(CanvasLayoutTest, InactiveObjectsAndEverythingUnderThemAreLeftOut) {
    auto& panel = Widget("panel", nullptr, 0, 0, 0, 0, 100, 100);
    Widget<UILabel>("title", &panel.gameObject(), 0, 0, 0, 0, 10, 10);
    panel.gameObject().SetActive(false);
    EXPECT_TRUE(Placed().empty());
    // The title was never switched off itself, so reactivating the panel alone brings both back.
    panel.gameObject().SetActive(true);
    EXPECT_EQ(Placed().size(), 2u);
}

TEST_F(CanvasLayoutTest, AnObjectWithoutAWidgetPassesItsParentsRectangleOn) {
    auto& panel = Widget("panel", nullptr, 0, 0, 100, 100, 200, 200);
    GameObject& group = t->CreateObject("group");
    group.SetParent(&panel.gameObject());
    Widget("inner", &group, 1, 0, -20, 5, 20, 20);
    const auto placed = Placed();
    EXPECT_EQ(placed.count("group"), 0u);
    // Counted from the panel's top right corner, as if the group were not there: 100 + 200 - 20 =
    // 280 and 100 + 5 = 105.
    ExpectRect(placed.at("inner"), 280, 105, 20, 20);
}

// Away from 16:9 the canvas grows in the window's long direction, so a
// widget anchored to a corner sits in the window's corner and one anchored to
// the middle stays in its middle.
TEST_F(CanvasLayoutTest, AtAnyAspectCornersAreTheWindowsCorners) {
    struct Case {
        float windowWidth, windowHeight;
        float scale, canvasWidth, canvasHeight;
    };
    // The scale is the smaller of the window's two ratios to the design size, 1280 by 720 or,
    // upright, 720 by 1280. For 800x600 that is min(0.625, 0.833) = 0.625, and 600 / 0.625 gives
    // the 960 high canvas.
    const Case cases[] = {
        {1280, 720, 1.0f, 1280, 720},   // 16:9
        {800, 600, 0.625f, 1280, 960},  // 4:3: taller
        {2520, 1080, 1.5f, 1680, 720},  // 21:9: wider
        {640, 360, 0.5f, 1280, 720},
        // Upright: 720 wide, so the short side holds the design's short side.
        {390, 844, 390.0f / 720.0f, 720, 844.0f * 720.0f / 390.0f},
        {820, 1180, 1180.0f / 1280.0f, 820.0f * 1280.0f / 1180.0f, 1280},
    };
    Widget("bottomRight", nullptr, 1, 1, -100, -40, 100, 40);
    Widget("middle", nullptr, 0.5f, 0.5f, -50, -20, 100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        const CanvasLayout::Fit fit = CanvasLayout::FitWindow(c.windowWidth, c.windowHeight);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.canvasWidth, c.canvasWidth);
        EXPECT_FLOAT_EQ(fit.canvasHeight, c.canvasHeight);
        std::map<std::string, CanvasRect> placed;
        for (const PlacedWidget& p :
             CanvasLayout::Place(t.world(), fit.canvasWidth, fit.canvasHeight)) {
            placed[p.object->Name()] = p.rect;
        }
        const CanvasRect corner = placed.at("bottomRight");
        // The widget's offset equals its size, so its far edges lie on the canvas edges and, once
        // scaled, must meet the window's.
        EXPECT_FLOAT_EQ((corner.x + corner.width) * fit.scale, c.windowWidth);
        EXPECT_FLOAT_EQ((corner.y + corner.height) * fit.scale, c.windowHeight);
        const CanvasRect middle = placed.at("middle");
        EXPECT_FLOAT_EQ((middle.x + 50) * fit.scale, c.windowWidth / 2);
        EXPECT_FLOAT_EQ((middle.y + 20) * fit.scale, c.windowHeight / 2);
    }
}

}  // namespace
}  // namespace lapout
