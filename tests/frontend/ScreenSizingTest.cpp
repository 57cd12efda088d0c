#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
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
constexpr const char* kSizingRace = R"({"objects": [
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
    std::vector<WidgetView> views =
        WidgetWalk::Views(t.world(), out.canvas.width, out.canvas.height);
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
    t.LoadScene(kSizingRace);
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
            EXPECT_TRUE(Contains(whole, r))
                << a << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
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
    t.LoadScene(kSizingRace);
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
    t.LoadScene(kSizingRace);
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

namespace lapout {
namespace {

// The consent dialog over the menu, as the menu scene draws them: a long
// question at the body size and its note below it, both wrapping on a phone.
constexpr const char* kConsent = R"({"objects": [
  {"name": "menu", "children": [
     {"name": "caption", "components": [
        {"type": "UILabel", "text": "Your name", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200,
         "offsetY": -94, "width": 280, "height": 30, "fontScale": 0.7}]},
     {"name": "field", "components": [
        {"type": "UIInputField", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200, "offsetY": -60,
         "width": 280, "height": 44}]}]},
  {"name": "dialog", "components": [
     {"type": "UIImage", "width": 1280, "height": 720, "color": [0, 0, 0, 0.7]}],
   "children": [
     {"name": "panel", "components": [
        {"type": "UIImage", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -280, "offsetY": -140,
         "width": 560, "height": 280, "color": [0.1, 0.1, 0.2, 1]}],
      "children": [
        {"name": "question", "components": [
           {"type": "UILabel", "text": "May we show you personalised ads?", "anchorX": 0.5,
            "offsetX": -250, "offsetY": 24, "width": 500, "height": 40}]},
        {"name": "note", "components": [
           {"type": "UILabel", "text": "You can change your answer later with the Privacy button.",
            "anchorX": 0.5, "offsetX": -250, "offsetY": 70, "width": 500, "height": 30,
            "fontScale": 0.65}]},
        {"name": "yes", "components": [
           {"type": "UIButton", "label": "Yes, personalise", "anchorX": 0.5, "offsetX": -240,
            "offsetY": 120, "width": 230, "height": 52}]},
        {"name": "no", "components": [
           {"type": "UIButton", "label": "No, thanks", "anchorX": 0.5, "offsetX": 10,
            "offsetY": 120, "width": 230, "height": 52}]},
        {"name": "policy", "components": [
           {"type": "UIButton", "label": "Privacy policy", "anchorX": 0.5, "offsetX": -240,
            "offsetY": 196, "width": 230, "height": 44}]},
        {"name": "terms", "components": [
           {"type": "UIButton", "label": "Terms", "anchorX": 0.5, "offsetX": 10,
            "offsetY": 196, "width": 230, "height": 44}]}]}]}
]})";

// The result panel at the screen's right edge, as a level draws it: the
// note for a runner who is out (or none), the standings heading and a board
// with room for twelve rows that shows `rows`, then its three controls.
std::string ResultScene(int rows, bool stayNote) {
    std::string board;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) board += ",";
        const std::string n = std::to_string(i);
        board += R"({"name": "row)" + n + R"(", "components": [
            {"type": "UIImage", "width": 380, "height": 24, "color": [0.1, 0.1, 0.2, 0.9]}],
           "children": [
             {"name": "place)" +
                 n + R"(", "components": [{"type": "UILabel", "text": ")" + std::to_string(i + 1) +
                 R"(.", "offsetX": 10, "width": 50, "height": 24, "fontScale": 0.75}]},
             {"name": "name)" +
                 n + R"(", "components": [{"type": "UILabel", "text": "Runner )" + n +
                 R"(", "offsetX": 64, "width": 306, "height": 24, "fontScale": 0.75}]}]})";
    }
    const std::string stay = stayNote ? "Stay to the end: the race's end moves you on" : "";
    return R"({"objects": [
  {"name": "panel", "components": [
     {"type": "UIImage", "anchorX": 1, "anchorY": 0.5, "offsetX": -444, "offsetY": -340,
      "width": 420, "height": 640, "color": [0.05, 0.05, 0.08, 1]}],
   "children": [
     {"name": "title", "components": [{"type": "UILabel", "text": "Out: 5th of 6", "offsetX": 20,
        "offsetY": 14, "width": 380, "height": 50, "fontScale": 1.4}]},
     {"name": "detail", "components": [{"type": "UILabel", "text": "The race goes on without you",
        "offsetX": 20, "offsetY": 64, "width": 380, "height": 32, "fontScale": 0.85}]},
     {"name": "caption", "components": [{"type": "UILabel", "text": "Level 1 to level 2",
        "offsetX": 20, "offsetY": 104, "width": 380, "height": 26, "fontScale": 0.7}]},
     {"name": "bar", "components": [{"type": "UIImage", "offsetX": 20, "offsetY": 134,
        "width": 380, "height": 18, "color": [0.3, 0.3, 0.4, 1]}]},
     {"name": "stay", "components": [{"type": "UILabel", "text": ")" +
           stay + R"(",
        "offsetX": 20, "offsetY": 162, "width": 380, "height": 26, "fontScale": 0.62}]},
     {"name": "heading", "components": [{"type": "UILabel", "text": "Standings", "offsetX": 20,
        "offsetY": 196, "width": 380, "height": 26, "fontScale": 0.7}]},
     {"name": "board", "components": [{"type": "UIList", "offsetX": 20, "offsetY": 226,
        "width": 380, "height": 246, "spacing": 1}], "children": [)" +
           board + R"(]},
     {"name": "replay", "components": [{"type": "UIButton", "label": "Watch replay",
        "offsetX": 20, "offsetY": 480, "width": 380, "height": 42}]},
     {"name": "next", "components": [{"type": "UIButton", "label": "Next race",
        "offsetX": 20, "offsetY": 530, "width": 185, "height": 48}]},
     {"name": "menu", "components": [{"type": "UIButton", "label": "Back to menu",
        "offsetX": 215, "offsetY": 530, "width": 185, "height": 48}]}]}
]})";
}

bool Intersect(const CanvasRect& a, const CanvasRect& b) {
    const float e = 0.01f;
    return a.x < b.x + b.width - e && b.x < a.x + a.width - e && a.y < b.y + b.height - e &&
           b.y < a.y + a.height - e;
}

bool Within(const GameObject* object, const GameObject* ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// What a player reads or presses on the screen as laid out, top layer only:
// every label holds its wrapped lines, none of them overlaps another or a
// control (but for a control's own label), and the panel holds them all
// above the ad banner's band, so nothing needs scrolling.
void ExpectReadable(const std::vector<WidgetView>& views, const ScreenSizing& sizing,
                    const ScreenSizing::Canvas& canvas, const std::string& panelName) {
    std::vector<const WidgetView*> shown;
    const WidgetView* panel = nullptr;
    for (const WidgetView& v : views) {
        if (v.object->Name() == panelName) panel = &v;
        if (v.underCover || (v.label == nullptr && v.button == nullptr && v.field == nullptr))
            continue;
        shown.push_back(&v);
        if (v.label == nullptr) continue;
        const std::size_t lines = sizing.Lines(v).size();
        EXPECT_GE(v.rect.height + 0.01f,
                  ScreenSizing::LinesHeight(lines, sizing.TextPixels(*v.label)))
            << v.object->Name() << " in " << lines << " lines";
        for (const std::string& line : sizing.Lines(v))
            EXPECT_LE(TextWrap::Estimate(line, sizing.TextPixels(*v.label)), v.rect.width + 0.01f)
                << line;
    }
    for (const WidgetView* a : shown) {
        for (const WidgetView* b : shown) {
            if (a >= b || Within(a->object, b->object) || Within(b->object, a->object)) continue;
            EXPECT_FALSE(Intersect(a->rect, b->rect))
                << a->object->Name() << " over " << b->object->Name();
        }
    }
    ASSERT_NE(panel, nullptr);
    const float band = std::max(ScreenSizing::kBannerHeight, 32.0f / canvas.scale);
    EXPECT_GE(panel->rect.y, 0.0f);
    EXPECT_LE(panel->rect.y + panel->rect.height, canvas.height - band + 0.01f);
    for (const WidgetView* v : shown) {
        if (Within(v->object, panel->object)) {
            EXPECT_TRUE(Contains(panel->rect, v->rect)) << v->object->Name();
        }
    }
}

const WidgetView& Named(const std::vector<WidgetView>& views, const std::string& name) {
    for (const WidgetView& v : views) {
        if (v.object->Name() == name) return v;
    }
    throw std::runtime_error("no widget " + name);
}

std::vector<WidgetView> Laid(test::TestWorld& t, const ScreenSizing& sizing,
                             const ScreenSizing::Canvas& canvas) {
    std::vector<WidgetView> views = WidgetWalk::Views(t.world(), canvas.width, canvas.height);
    sizing.Apply(views);
    return views;
}

const ScreenSize kPhoneScreens[] = {{390, 844}, {844, 390}, {820, 1180}, {1280, 720}};

// On a phone the question and its note wrap: each label is as tall as its
// lines and the note, the controls and the panel's foot move down for them.
// The menu behind the backdrop keeps its own layout.
TEST(ScreenSizing, TheConsentQuestionWrapsAndPushesTheNoteDown) {
    test::TestWorld t;
    t.LoadScene(kConsent);
    for (const ScreenSize screen : kPhoneScreens) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const ScreenSizing::Canvas canvas = ScreenSizing::CanvasFor(screen.width, screen.height);
        const ScreenSizing sizing(canvas);
        const std::vector<WidgetView> views = Laid(t, sizing, canvas);
        ExpectReadable(views, sizing, canvas, "panel");
        const WidgetView& question = Named(views, "question");
        // Sideways the question needs two lines: the case that went wrong.
        if (screen.width == 844) {
            EXPECT_EQ(sizing.Lines(question).size(), 2u) << question.rect.width;
        }
        // The field keeps to its own caption only.
        const CanvasRect& caption = Named(views, "caption").rect;
        EXPECT_NEAR(Named(views, "field").rect.y - (caption.y + caption.height), 4.0f, 0.01f);
    }
}

// The result panel sideways on a phone: the note for a runner who is out
// wraps, and the standings below it move down with the rows the board shows
// rather than over the note; the panel closes up to stay above the banner.
TEST(ScreenSizing, TheResultPanelsRowsStayBelowAWrappedNote) {
    struct Case {
        int rows;
        bool stayNote;
    };
    for (const Case c : {Case{4, true}, Case{6, false}, Case{0, true}}) {
        test::TestWorld t;
        t.LoadScene(ResultScene(c.rows, c.stayNote));
        for (const ScreenSize screen : kPhoneScreens) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << ", "
                                            << c.rows << " rows" << (c.stayNote ? ", out" : ""));
            const ScreenSizing::Canvas canvas =
                ScreenSizing::CanvasFor(screen.width, screen.height);
            const ScreenSizing sizing(canvas);
            const std::vector<WidgetView> views = Laid(t, sizing, canvas);
            ExpectReadable(views, sizing, canvas, "panel");
            const WidgetView& heading = Named(views, "heading");
            const CanvasRect& stay = Named(views, "stay").rect;
            if (c.stayNote) {
                EXPECT_GE(heading.rect.y, stay.y + stay.height);
            }
            for (int i = 0; i < c.rows; ++i)
                EXPECT_GE(Named(views, "row" + std::to_string(i)).rect.y,
                          heading.rect.y + heading.rect.height);
        }
    }
}

// What lies below a label that grew moves down whatever it hangs from: a
// long caption above a field, both on no panel, kept from widening by a
// count beside it. What lies below the count, beside the caption's column,
// stays.
TEST(ScreenSizing, WhatLiesBelowAGrownLabelMovesDownWhereverItHangs) {
    test::TestWorld t;
    t.LoadScene(R"({"objects": [
      {"name": "group", "children": [{"name": "caption", "components": [
         {"type": "UILabel", "text": "Your name, as the other runners will see it in a race",
          "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200, "offsetY": -94, "width": 280,
          "height": 30, "fontScale": 0.7}]}]},
      {"name": "count", "components": [
         {"type": "UILabel", "text": "0 of 12", "anchorX": 1, "anchorY": 0.5, "offsetX": -120,
          "offsetY": -94, "width": 100, "height": 30, "fontScale": 0.7}]},
      {"name": "field", "components": [
         {"type": "UIInputField", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200, "offsetY": -60,
          "width": 280, "height": 44}]},
      {"name": "aside", "components": [
         {"type": "UIButton", "label": "Far", "anchorX": 1, "anchorY": 0.5, "offsetX": -120,
          "offsetY": -60, "width": 100, "height": 44}]}
    ]})");
    const ScreenSizing::Canvas canvas = ScreenSizing::CanvasFor(390, 844);
    const ScreenSizing sizing(canvas);
    const std::vector<WidgetView> views = Laid(t, sizing, canvas);
    const WidgetView& caption = Named(views, "caption");
    ASSERT_GE(sizing.Lines(caption).size(), 2u);
    EXPECT_LE(caption.rect.x + caption.rect.width, Named(views, "count").rect.x);
    EXPECT_GE(Named(views, "field").rect.y, caption.rect.y + caption.rect.height);
    // Beside the caption's column it keeps to the count above it only.
    const CanvasRect& count = Named(views, "count").rect;
    EXPECT_NEAR(Named(views, "aside").rect.y - (count.y + count.height), 4.0f, 0.01f);
}

}  // namespace
}  // namespace lapout

namespace lapout {
namespace {

// A roster whose first row carries a name as long as the name field takes
// and the mark a row may show at its right end.
constexpr const char* kLongNameRoster = R"({"objects": [
  {"name": "roster", "components": [
     {"type": "UIList", "offsetX": 12, "offsetY": 12, "width": 180, "height": 260, "spacing": 1}],
   "children": [
     {"id": "r0", "name": "row0", "components": [
        {"type": "UIImage", "width": 180, "height": 22},
        {"type": "UI_PlayerInfo", "playerName": "n0", "bg": "r0"}],
      "children": [{"id": "n0", "name": "name0", "components": [
         {"type": "UILabel", "text": "Alexandrina Vict", "offsetX": 8, "width": 148, "height": 22,
          "fontScale": 0.65}]}]},
     {"id": "r1", "name": "row1", "components": [
        {"type": "UIImage", "width": 180, "height": 22},
        {"type": "UI_PlayerInfo", "playerName": "n1", "bg": "r1"}],
      "children": [{"id": "n1", "name": "name1", "components": [
         {"type": "UILabel", "text": "Bo", "offsetX": 8, "width": 148, "height": 22,
          "fontScale": 0.65}]}]}]}
]})";

// A long name wraps inside its row rather than running under the row's
// mark or over the row below: the row grows for its lines.
TEST(ScreenSizing, ALongNameWrapsInItsRowClearOfTheMark) {
    test::TestWorld t;
    t.LoadScene(kLongNameRoster);
    for (const ScreenSize screen : kPhoneScreens) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const ScreenSizing::Canvas canvas = ScreenSizing::CanvasFor(screen.width, screen.height);
        const ScreenSizing sizing(canvas);
        const std::vector<WidgetView> views = Laid(t, sizing, canvas);
        const WidgetView& row = Named(views, "row0");
        const WidgetView& name = Named(views, "name0");
        const std::size_t lines = sizing.Lines(name).size();
        EXPECT_GE(lines, 2u);
        EXPECT_LE(name.rect.x + name.rect.width,
                  row.rect.x + row.rect.width - sizing.MarkSide(views, row) + 0.01f);
        EXPECT_GE(row.rect.height + 0.01f,
                  ScreenSizing::LinesHeight(lines, sizing.TextPixels(*name.label)));
        EXPECT_TRUE(Contains(row.rect, name.rect));
        EXPECT_GE(Named(views, "row1").rect.y, row.rect.y + row.rect.height);
        // The mark keeps to the first line.
        EXPECT_LE(sizing.MarkSide(views, row), Named(views, "row1").rect.height + 0.01f);
    }
}

}  // namespace
}  // namespace lapout
