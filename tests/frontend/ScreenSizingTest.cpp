#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frontend/ScreenSizing.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// A race's widgets as the scenes draw them for 1280 x 720: a result panel at
// the left edge with a small replay control above two controls side by
// side, a small line of standings and a long small note, a name field with a small button
// beside it, a big control that needs nothing, the jump control at the
// bottom right and a hint band at the bottom middle.
constexpr const char* kScene = R"({"objects": [
  {"name": "panel", "components": [
     {"type": "UIImage", "anchorX": 0, "anchorY": 0.5, "offsetX": 24, "offsetY": -340,
      "width": 420, "height": 640, "color": [0, 0, 0, 0.9]}],
   "children": [
     {"name": "standing", "components": [
        {"type": "UILabel", "text": "1 Ann", "offsetX": 20, "offsetY": 226, "width": 380,
         "height": 24, "fontScale": 0.75}]},
     {"name": "note", "components": [
        {"type": "UILabel", "text": "Stay to the end: the race's end moves you on", "offsetX": 20,
         "offsetY": 260, "width": 380, "height": 30, "fontScale": 0.65}]},
     {"name": "replay", "components": [
        {"type": "UIButton", "label": "Watch replay", "offsetX": 20, "offsetY": 480,
         "width": 380, "height": 42}]},
     {"name": "next", "components": [
        {"type": "UIButton", "label": "Next race", "offsetX": 20, "offsetY": 530,
         "width": 185, "height": 48}]},
     {"name": "menu", "components": [
        {"type": "UIButton", "label": "Back to menu", "offsetX": 215, "offsetY": 530,
         "width": 185, "height": 48}]}]},
  {"name": "field", "components": [
     {"type": "UIInputField", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200, "offsetY": -60,
      "width": 280, "height": 44}]},
  {"name": "save", "components": [
     {"type": "UIButton", "label": "Save", "anchorX": 0.5, "anchorY": 0.5, "offsetX": 90,
      "offsetY": -60, "width": 110, "height": 44}]},
  {"name": "play", "components": [
     {"type": "UIButton", "label": "Play", "anchorX": 0.5, "anchorY": 0.2, "offsetX": -120,
      "width": 240, "height": 80}]},
  {"name": "jump", "components": [
     {"type": "UIButton", "label": "Jump", "anchorX": 1, "anchorY": 1, "offsetX": -236,
      "offsetY": -144, "width": 220, "height": 72}]},
  {"name": "hint", "components": [
     {"type": "UIImage", "anchorX": 0.5, "anchorY": 1, "offsetX": -190, "offsetY": -138,
      "width": 580, "height": 60, "color": [0, 0, 0, 0.8]}],
   "children": [
     {"name": "hintText", "components": [
        {"type": "UILabel", "text": "Jump again in the air", "width": 580, "height": 60}]}]}
]})";

struct ScreenSize {
    float width, height;  // CSS px
};

struct Sized {
    ScreenSizing::Canvas canvas;
    std::map<std::string, WidgetView> views;
    float textPx = 0.0f;  // the standing's text on the screen
};

Sized SizeFor(test::TestWorld& t, ScreenSize screen) {
    Sized out;
    out.canvas = ScreenSizing::CanvasFor(screen.width, screen.height);
    const ScreenSizing sizing(out.canvas);
    std::vector<WidgetView> views = WidgetWalk::Views(t.world(), out.canvas.width, out.canvas.height);
    sizing.Apply(views);
    for (const WidgetView& v : views) {
        out.views[v.object->Name()] = v;
        if (v.label != nullptr && v.object->Name() == "standing")
            out.textPx = sizing.TextPixels(*v.label) * out.canvas.scale;
    }
    return out;
}

bool Contains(const CanvasRect& outer, const CanvasRect& inner) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

float Gap(const CanvasRect& a, const CanvasRect& b) {
    const float dx = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
    const float dy = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
    return std::max(dx, dy);
}

const ScreenSize kScreens[] = {{390, 844}, {844, 390}, {820, 1180}, {1280, 720}, {800, 600}};
const char* const kControls[] = {"replay", "next", "menu", "field", "save", "play", "jump"};

TEST(ScreenSizing, EveryScreenReadsAndPressesWell) {
    test::TestWorld t;
    t.LoadScene(kScene);
    for (const ScreenSize screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const Sized s = SizeFor(t, screen);
        const float scale = s.canvas.scale;
        const CanvasRect whole{0, 0, s.canvas.width, s.canvas.height};
        EXPECT_GE(s.textPx, 14.0f - 0.01f);
        for (const char* a : kControls) {
            const CanvasRect& r = s.views.at(a).rect;
            EXPECT_GE(r.width * scale, 48.0f - 0.01f) << a;
            EXPECT_GE(r.height * scale, 48.0f - 0.01f) << a;
            EXPECT_TRUE(Contains(whole, r)) << a << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            for (const char* b : kControls) {
                if (std::string(a) < b) {
                    EXPECT_GE(Gap(r, s.views.at(b).rect) * scale, 8.0f - 0.01f) << a << " " << b;
                }
            }
        }
        const CanvasRect& panel = s.views.at("panel").rect;
        EXPECT_TRUE(Contains(whole, panel));
        for (const char* inside : {"standing", "note", "replay", "next", "menu"})
            EXPECT_TRUE(Contains(panel, s.views.at(inside).rect)) << inside;
        // The note's words at the least text size, wrapped to its width
        // (half an em a character on average), fit its height, above the
        // controls below it.
        const CanvasRect& note = s.views.at("note").rect;
        const float lines = std::ceil(44.0f * 0.5f * 14.0f / (note.width * scale));
        EXPECT_GE(note.height * scale, lines * 14.0f) << note.width * scale;
        EXPECT_GE(Gap(note, s.views.at("replay").rect), 0.0f);
        // The panel's controls stay clear of the ad banner's band at the bottom.
        const float band = std::max(56.0f, 32.0f / scale);
        for (const char* control : {"replay", "next", "menu"}) {
            const CanvasRect& r = s.views.at(control).rect;
            EXPECT_LE(r.y + r.height, s.canvas.height - band + 0.01f) << control;
        }
        EXPECT_GE(Gap(s.views.at("hint").rect, s.views.at("jump").rect), 0.0f);
        EXPECT_TRUE(Contains(s.views.at("hint").rect, s.views.at("hintText").rect));
    }
}

TEST(ScreenSizing, UprightTheResultPanelTakesTheWholeWidthInTheMiddle) {
    test::TestWorld t;
    t.LoadScene(kScene);
    const Sized s = SizeFor(t, {390, 844});
    const CanvasRect& panel = s.views.at("panel").rect;
    EXPECT_NEAR(panel.x * s.canvas.scale, 8.0f, 0.01f);
    EXPECT_NEAR((panel.x + panel.width) * s.canvas.scale, 390.0f - 8.0f, 0.01f);
    // Its controls, widened for their words, sit in the middle as a group.
    const CanvasRect& next = s.views.at("next").rect;
    const CanvasRect& menu = s.views.at("menu").rect;
    EXPECT_NEAR(0.5f * (next.x + menu.x + menu.width), 0.5f * s.canvas.width,
                0.1f * s.canvas.width);
    // Sideways the panel stays at its edge.
    const Sized wide = SizeFor(t, {844, 390});
    EXPECT_LT(wide.views.at("panel").rect.x, 0.1f * wide.canvas.width);
}

// On the design's own screen whatever is big enough keeps its place exactly.
TEST(ScreenSizing, WhatIsBigEnoughStaysPut) {
    test::TestWorld t;
    t.LoadScene(kScene);
    const Sized s = SizeFor(t, {1280, 720});
    for (const char* name : {"play", "jump", "hint"}) {
        const CanvasRect r = s.views.at(name).rect;
        std::vector<WidgetView> plain = WidgetWalk::Views(t.world(), 1280, 720);
        for (const WidgetView& v : plain) {
            if (v.object->Name() != name) continue;
            EXPECT_FLOAT_EQ(r.x, v.rect.x) << name;
            EXPECT_FLOAT_EQ(r.y, v.rect.y) << name;
            EXPECT_FLOAT_EQ(r.width, v.rect.width) << name;
            EXPECT_FLOAT_EQ(r.height, v.rect.height) << name;
        }
    }
    EXPECT_FLOAT_EQ(s.textPx, 21.0f);  // the design's 0.75 of 28 px, above the least
}

}  // namespace
}  // namespace lapout

namespace lapout {
namespace {

// A roster: a list of rows, each a background with a small name on it.
constexpr const char* kRoster = R"({"objects": [
  {"name": "roster", "components": [
     {"type": "UIList", "offsetX": 12, "offsetY": 12, "width": 180, "height": 260, "spacing": 1}],
   "children": [
     {"name": "row0", "components": [{"type": "UIImage", "width": 180, "height": 22}],
      "children": [{"name": "place0", "components": [
         {"type": "UILabel", "text": "1.", "width": 24, "height": 22, "fontScale": 0.65}]},
                   {"name": "name0", "components": [
         {"type": "UILabel", "text": "Ann", "offsetX": 28, "width": 148, "height": 22,
          "fontScale": 0.65}]}]},
     {"name": "row1", "components": [{"type": "UIImage", "width": 180, "height": 22}],
      "children": [{"name": "name1", "components": [
         {"type": "UILabel", "text": "Bo", "width": 148, "height": 22, "fontScale": 0.65}]}]},
     {"name": "row2", "components": [{"type": "UIImage", "width": 180, "height": 22}],
      "children": [{"name": "name2", "components": [
         {"type": "UILabel", "text": "Cy", "width": 148, "height": 22, "fontScale": 0.65}]}]}]}
]})";

TEST(ScreenSizing, ListRowsGrowWithTheirTextAndStayApart) {
    test::TestWorld t;
    t.LoadScene(kRoster);
    for (const ScreenSize screen : {ScreenSize{844, 390}, ScreenSize{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const ScreenSizing::Canvas canvas = ScreenSizing::CanvasFor(screen.width, screen.height);
        std::vector<WidgetView> views = WidgetWalk::Views(t.world(), canvas.width, canvas.height);
        const ScreenSizing sizing(canvas);
        sizing.Apply(views);
        std::map<std::string, WidgetView> byName;
        for (const WidgetView& v : views) byName[v.object->Name()] = v;
        const float text = sizing.TextPixels(*byName.at("name0").label);
        // Text that grew widens into the room its row has, never over the place beside it.
        const CanvasRect& place = byName.at("place0").rect;
        const CanvasRect& name = byName.at("name0").rect;
        EXPECT_GE(name.x, place.x + 24.0f - 0.01f);
        EXPECT_LE(name.x + name.width, byName.at("row0").rect.x + 180.0f + 0.01f);
        EXPECT_GE(text * canvas.scale, 14.0f - 0.01f);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            const CanvasRect& row = byName.at("row" + n).rect;
            EXPECT_GE(row.height, std::min(22.0f, 1.2f * text) - 0.01f);
            EXPECT_TRUE(Contains(row, byName.at("name" + n).rect));
            if (i > 0) {
                const CanvasRect& above = byName.at("row" + std::to_string(i - 1)).rect;
                EXPECT_GE(row.y, above.y + above.height);
            }
        }
    }
}

}  // namespace
}  // namespace lapout
