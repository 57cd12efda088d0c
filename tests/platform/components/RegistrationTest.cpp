/*
 * These tests load engine components from scene JSON and read the values back through the C++
 * members and getters. They pin the names that scene files use, so renaming a registered field
 * breaks them. A second test sets the fill amount from code, to show that the setter applies the
 * same limits as loading does.
 */
#include "ComponentFixture.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"

namespace lapout::test {
namespace {

using RegistrationTest = ComponentFixture;

// Every engine component loads from a scene file under its own name with its
// fields under the members' names; the widgets all carry the layout fields.
TEST_F(RegistrationTest, EngineComponentsLoadTheirFieldsByName) {
    // The camera's "target" is an object id, resolved to the runner while loading. The widgets are
    // nested under "hud" but are still looked up by their bare names, so each name has to be
    // unique in this scene.
    LoadObjects(R"([
        {"id": "runner", "name": "runner", "components": [
            {"type": "MeshRenderer", "mesh": "runner", "size": [1, 2, 1], "material": null}]},
        {"name": "camera", "components": [
            {"type": "FollowCamera", "target": "runner", "offset": [0, 4, -10]}]},
        {"name": "hud", "components": [
            {"type": "UIElement", "anchorX": 0.5, "anchorY": 1, "offsetX": -100, "offsetY": -60, "width": 200, "height": 50}],
         "children": [
            {"name": "label", "components": [{"type": "UILabel", "text": "3", "color": [1, 0, 0, 1], "fontScale": 2, "width": 80}]},
            {"name": "bar", "components": [{"type": "UIImage", "fillAmount": 1.7, "color": [0, 1, 0, 0.5]}]},
            {"name": "field", "components": [{"type": "UIInputField", "text": "Ann", "placeholder": "Your name"}]},
            {"name": "button", "components": [{"type": "UIButton", "label": "Go", "height": 64}]},
            {"name": "list", "components": [{"type": "UIList", "spacing": 8}]}]}
    ])");
    EXPECT_EQ(On<MeshRenderer>("runner").mesh, "runner");
    EXPECT_FLOAT_EQ(On<MeshRenderer>("runner").size.y, 2.0f);
    // Comparing pointers shows that the reference leads to the very object in the world, not
    // merely to one with an equal name.
    EXPECT_EQ(On<FollowCamera>("camera").target.Get(), world.FindByName("runner"));
    EXPECT_FLOAT_EQ(On<FollowCamera>("camera").Offset().z, -10.0f);
    EXPECT_FLOAT_EQ(On<UIElement>("hud").anchorX, 0.5f);
    EXPECT_FLOAT_EQ(On<UIElement>("hud").offsetY, -60.0f);
    EXPECT_EQ(On<UILabel>("label").Text(), "3");
    EXPECT_FLOAT_EQ(On<UILabel>("label").fontScale, 2.0f);
    // The width belongs to the layout fields of UIElement, yet it is set and read here on a
    // UILabel; the button's height below does the same.
    EXPECT_FLOAT_EQ(On<UILabel>("label").width, 80.0f);
    EXPECT_FLOAT_EQ(On<UIImage>("bar").FillAmount(), 1.0f);  // clamped as it is created
    EXPECT_FLOAT_EQ(On<UIImage>("bar").GetColor().a, 0.5f);
    EXPECT_EQ(On<UIInputField>("field").placeholder, "Your name");
    EXPECT_FLOAT_EQ(On<UIButton>("button").height, 64.0f);
    EXPECT_FLOAT_EQ(On<UIList>("list").spacing, 8.0f);
}

TEST_F(RegistrationTest, FillAmountIsClampedToZeroToOne) {
    GameObject& o = world.CreateObject("bar");
    auto& image = o.AddComponent<UIImage>();
    // Only the first element spells out std::pair: the list's element type is deduced from it, and
    // the other two braces convert to that type. The inputs lie below, inside and above the range.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}}) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }
}

}  // namespace
}  // namespace lapout::test
