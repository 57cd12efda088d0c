#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontend/WidgetPresses.h"
#include "frontend/WidgetWalk.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// Three roster rows (the player's colour, the dead colour, a plain one), a
// label still without text, an empty bar, a name field and a button, and a
// dialog's backdrop over all of them.
constexpr const char* kScene = R"({"objects": [
  {"name": "mine", "id": "mine", "components": [
     {"type": "UIImage", "width": 180, "height": 22, "color": [0.5, 0.34, 0.0, 0.85]},
     {"type": "UI_PlayerInfo", "bg": "mine", "playerColor": [0.5, 0.34, 0.0, 0.85]}]},
  {"name": "out", "id": "out", "components": [
     {"type": "UIImage", "offsetY": 22, "width": 180, "height": 22, "color": [0.55, 0.1, 0.1, 0.8]},
     {"type": "UI_PlayerInfo", "bg": "out", "deadColor": [0.55, 0.1, 0.1, 0.8]}]},
  {"name": "other", "id": "other", "components": [
     {"type": "UIImage", "offsetY": 44, "width": 180, "height": 22, "color": [0.06, 0.06, 0.09, 0.62]},
     {"type": "UI_PlayerInfo", "bg": "other"}]},
  {"name": "blank", "components": [{"type": "UILabel"}]},
  {"name": "bar", "components": [{"type": "UIImage", "fillAmount": 0, "color": [1, 1, 1, 1]}]},
  {"name": "field", "components": [{"type": "UIInputField"}]},
  {"name": "button", "components": [{"type": "UIButton", "label": "Play"}]},
  {"name": "backdrop", "active": false, "components": [
     {"type": "UIImage", "width": 1280, "height": 720, "color": [0, 0, 0, 0.6]}]}
]})";

struct WalkFixture {
    test::TestWorld t;
    WalkFixture() { t.LoadScene(kScene); }
    std::map<std::string, WidgetView> Views(float canvasWidth = 1280, float canvasHeight = 720) {
        std::map<std::string, WidgetView> out;
        for (const WidgetView& v : WidgetWalk::Views(t.world(), canvasWidth, canvasHeight))
            out[v.object->Name()] = v;
        return out;
    }
};

TEST(WidgetWalk, RosterRowsAreMarkedByTheirColour) {
    WalkFixture f;
    auto views = f.Views();
    EXPECT_EQ(views.at("mine").mark, RosterMark::Star);
    EXPECT_EQ(views.at("out").mark, RosterMark::Cross);
    EXPECT_EQ(views.at("other").mark, RosterMark::None);
    EXPECT_EQ(views.at("button").mark, RosterMark::None);
}

// What shows nothing is not handed on: a label without text, an image with
// nothing filled; the controls are, with their widgets.
TEST(WidgetWalk, OnlyWhatShowsIsHandedOn) {
    WalkFixture f;
    auto views = f.Views();
    EXPECT_EQ(views.at("blank").label, nullptr);
    EXPECT_FALSE(views.at("bar").image.has_value());
    ASSERT_TRUE(views.at("mine").image.has_value());
    EXPECT_FLOAT_EQ(views.at("mine").image->colour.a, 0.85f);
    EXPECT_NE(views.at("field").field, nullptr);
    EXPECT_NE(views.at("button").button, nullptr);
    EXPECT_FALSE(views.at("button").underCover);
    EXPECT_EQ(views.count("backdrop"), 0u);
}

TEST(WidgetWalk, ABackdropOverTheCanvasCoversTheControlsBeforeIt) {
    WalkFixture f;
    f.t->FindByName("backdrop")->SetActive(true);
    auto views = f.Views();
    EXPECT_TRUE(views.at("backdrop").fullCanvas);
    EXPECT_FALSE(views.at("backdrop").underCover);
    EXPECT_TRUE(views.at("button").underCover);
    EXPECT_TRUE(views.at("field").underCover);
    EXPECT_NE(views.at("button").key, views.at("field").key);
}

// A dialog is modal at every shape of screen: the canvas of a phone held
// upright (720 wide and taller than 1280), a tablet's, a wide desktop's.
TEST(WidgetWalk, ABackdropCoversTheControlsBeforeItOnEveryCanvasShape) {
    struct Canvas {
        float width, height;
    };
    WalkFixture f;
    f.t->FindByName("backdrop")->SetActive(true);
    for (const Canvas c : {Canvas{720, 1558}, Canvas{720, 1280},
                           Canvas{1280, 720}, Canvas{1662, 720}}) {
        auto views = f.Views(c.width, c.height);
        EXPECT_TRUE(views.at("backdrop").fullCanvas) << c.width << "x" << c.height;
        EXPECT_TRUE(views.at("backdrop").cover) << c.width << "x" << c.height;
        EXPECT_TRUE(views.at("button").underCover) << c.width << "x" << c.height;
        EXPECT_TRUE(views.at("field").underCover) << c.width << "x" << c.height;
    }
}

// A name typed and then Play pressed in one drawn frame: the name is taken
// before the press, whatever order they came in; a destroyed button is skipped.
// The UI events of the trace, in order: "end_edit" and "button".
std::string UiEvents(test::TestWorld& t) {
    std::string out;
    for (const auto& e : t->trace().Events()) {
        const std::string name = e.value("ev", "");
        if (name == "end_edit" || name == "button") out += name + " ";
    }
    return out;
}

// A name typed and then Play pressed in one drawn frame: the name is taken
// before the press, whatever order they came in; a destroyed button is skipped.
TEST(WidgetPresses, EditsEndBeforePressesAndGoneWidgetsAreSkipped) {
    WalkFixture f;
    auto* button = f.t->FindByName("button")->GetComponent<UIButton>();
    auto* field = f.t->FindByName("field")->GetComponent<UIInputField>();
    WidgetPresses presses;
    presses.Press(button);
    presses.EndEdit(field);
    presses.Apply();
    EXPECT_EQ(UiEvents(f.t), "end_edit button ");

    presses.Press(button);
    f.t->Destroy(*f.t->FindByName("button"));
    f.t.Frames(1);
    presses.Apply();
    presses.Apply();  // each press is handed on once
    EXPECT_EQ(UiEvents(f.t), "end_edit button ");
}

}  // namespace
}  // namespace lapout
