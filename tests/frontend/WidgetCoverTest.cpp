#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/WidgetCover.h"
#include "platform/animation/Animator.h"
#include "platform/ui/UIImage.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// A menu control, a dialog over it (a dimmed backdrop across the canvas with
// its own control on a panel), and a fade that is clear at rest: the menu's
// layering in miniature.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Play", "components": [{"type": "UIButton", "label": "Play", "offsetX": 500, "offsetY": 400}]},
  {"name": "Dialog", "active": false, "components": [
     {"type": "UIImage", "width": 1280, "height": 720, "color": [0, 0, 0, 0.6]}],
   "children": [{"name": "Panel", "components": [
       {"type": "UIImage", "offsetX": 400, "offsetY": 200, "width": 480, "height": 280, "color": [0.1, 0.1, 0.1, 1]}],
     "children": [{"name": "Yes", "components": [{"type": "UIButton", "label": "Yes", "offsetX": 20, "offsetY": 100}]}]}]},
  {"name": "Fade", "components": [
     {"type": "UIImage", "width": 1280, "height": 720, "color": [0, 0, 0, 0]},
     {"type": "Animator", "clips": [{"name": "Fade", "length": 0.5, "startTrigger": "Fade"}]}]}
]})";

struct CoverFixture {
    test::TestWorld t;
    CoverFixture() { t.LoadScene(kMenu); }
    GameObject& Object(const std::string& name) { return *t->FindByName(name); }
    // The widgets under a visible full-canvas image, by name.
    std::vector<std::string> Covered() {
        const std::vector<PlacedWidget> widgets = CanvasLayout::Place(t.world());
        const std::size_t count = WidgetCover::CoveredCount(widgets);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back(widgets[i].object->Name());
        return out;
    }
};

float Opacity(GameObject& object) {
    return WidgetCover::Opacity(object, *object.GetComponent<UIImage>());
}

TEST(WidgetCover, ClearFadeAtRestLeavesEveryControlLive) {
    CoverFixture f;
    EXPECT_EQ(WidgetCover::FadeCover(f.Object("Fade")), 0.0f);
    EXPECT_EQ(Opacity(f.Object("Fade")), 0.0f);
    EXPECT_TRUE(f.Covered().empty());
}

// The fade's colour is clear at rest; once triggered it thickens to a full
// cover over its clip, hiding every control, the dialog's too.
TEST(WidgetCover, TriggeredFadeThickensToAFullCover) {
    CoverFixture f;
    f.Object("Dialog").SetActive(true);
    f.Object("Fade").GetComponent<Animator>()->SetTrigger("Fade");
    f.t.Frames(16);  // about half of the 0.5 s clip
    const float halfway = Opacity(f.Object("Fade"));
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    EXPECT_EQ(f.Covered(), (std::vector<std::string>{"Play", "Dialog", "Panel", "Yes"}));
    f.t.Frames(30);
    EXPECT_EQ(Opacity(f.Object("Fade")), 1.0f);
}

TEST(WidgetCover, OtherImagesDrawAsTheirColourSays) {
    CoverFixture f;
    EXPECT_FALSE(WidgetCover::FadeCover(f.Object("Dialog")).has_value());
    EXPECT_FLOAT_EQ(Opacity(f.Object("Dialog")), 0.6f);
    EXPECT_FLOAT_EQ(Opacity(f.Object("Panel")), 1.0f);
}

TEST(WidgetCover, OpenDialogsBackdropCoversWhatCameBeforeItButNotItsOwnControls) {
    CoverFixture f;
    f.Object("Dialog").SetActive(true);
    EXPECT_EQ(f.Covered(), std::vector<std::string>{"Play"});
    f.Object("Dialog").SetActive(false);
    EXPECT_TRUE(f.Covered().empty());
}

TEST(WidgetCover, OnlyImagesSpanningTheWholeCanvasCover) {
    struct Case {
        CanvasRect rect;
        float canvasWidth, canvasHeight;
        bool covers;
    };
    // The last ones are a phone held upright, whose canvas is 720 wide.
    for (const Case& c :
         {Case{{0, 0, 1280, 720}, 1280, 720, true}, Case{{-10, -10, 1300, 740}, 1280, 720, true},
          Case{{0, 0, 1280, 719}, 1280, 720, false}, Case{{1, 0, 1280, 720}, 1280, 720, false},
          Case{{400, 200, 480, 280}, 1280, 720, false}, Case{{0, 0, 720, 1558}, 720, 1558, true},
          Case{{0, 0, 720, 1280}, 720, 1558, false}, Case{{0, 0, 720, 1558}, 1280, 720, false}}) {
        EXPECT_EQ(WidgetCover::CoversCanvas(c.rect, c.canvasWidth, c.canvasHeight), c.covers)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " on "
            << c.canvasWidth << "x" << c.canvasHeight;
    }
}

}  // namespace
}  // namespace lapout
