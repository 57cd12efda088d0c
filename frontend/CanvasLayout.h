#pragma once

#include <vector>

namespace lapout {

class GameObject;
class UIElement;
class World;

// A rectangle on the virtual canvas, in canvas pixels, y down.
struct CanvasRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// One widget object placed on the canvas.
struct PlacedWidget {
    GameObject* object = nullptr;
    CanvasRect rect;
};

// Lays the scene's widgets out on the canvas the way UIElement
// describes: a widget's top-left corner is its anchor point in the parent
// widget's rectangle moved by its offset; a UIList stacks its active
// children top to bottom in sibling order. An object without a widget passes
// its parent's rectangle on to its children. Inactive objects and everything
// under them are left out. The result is in drawing order: parents before
// their children, roots in creation order, siblings in sibling order.
class CanvasLayout {
  public:
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 720.0f;

    // The canvas as a window shows it: 1280 x 720 scaled uniformly until it
    // touches two opposite edges, then widened or heightened to the window's
    // own shape, so that widgets anchored to an edge or a corner sit there at
    // any aspect (4:3 to 21:9) instead of inside a 16:9 box. A window taller
    // than wide gets a canvas 720 wide instead (ScreenSizing::CanvasFor), so
    // that its short side holds the design's short side.
    struct Fit {
        float scale = 1.0f;
        float canvasWidth = kWidth;
        float canvasHeight = kHeight;
    };
    static Fit FitWindow(float windowWidth, float windowHeight);

    // The canvas is 1280 x 720 at 16:9 and wider or taller at other aspects,
    // so that edges and corners are the window's (see FitWindow).
    // Anchors follow its edges, sizes and offsets stay in canvas pixels, and a
    // widget that covers the whole 1280 x 720 design (a backdrop, a dialog's
    // dimmer, the fade) covers the whole canvas instead, so what is anchored
    // inside it follows too. The web page lays a phone held upright out on a
    // canvas 720 wide.
    // Controls are kept clear as KeepControlsClear says, on each side of a
    // cover (WidgetCover) apart.
    static std::vector<PlacedWidget> Place(const World& world, float canvasWidth = kWidth,
                                           float canvasHeight = kHeight);

    // Moves each widget that shows something but takes no presses (a hint
    // band, a label) and lies partly over a control up, with everything
    // placed inside it, until kControlGap canvas pixels clear the control:
    // on a canvas narrower than the design (a phone held upright) a band
    // centred at the bottom reaches the corner's button. A widget that holds
    // the control whole (a dialog's panel), or has controls of its own (a
    // panel that grew around its controls), is their frame and stays.
    static constexpr float kControlGap = 8.0f;
    static void KeepControlsClear(std::vector<PlacedWidget>& widgets);

  private:
    static void PlaceTree(GameObject& object, const CanvasRect& canvas, const CanvasRect& parent,
                          const CanvasRect* fixed, std::vector<PlacedWidget>& out);
};

}  // namespace lapout
