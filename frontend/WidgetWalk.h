#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/CanvasLayout.h"
#include "platform/core/Math.h"

namespace lapout {

class GameObject;
class UIButton;
class UIInputField;
class UILabel;
class World;

// What a roster row shows beside its colour, since a colour alone does not
// tell everyone which row is whose: a star on the player's row, a cross on a
// runner's who is out.
enum class RosterMark { None, Star, Cross };

// One widget as a frontend shows it this frame: where it sits on the canvas
// and what of it is visible or can be pressed. Drawing order is the order of
// the list, and within a widget: its image, then its control, then its label.
struct WidgetView {
    GameObject* object = nullptr;
    std::uint64_t key = 0;  // stable while the object lives: an id for the frontend's element
    CanvasRect rect;
    // It spans the whole canvas (a background, a dialog's backdrop, the
    // fade), so it covers the whole window too.
    bool fullCanvas = false;
    // A visible image over the whole canvas lies on top: the control shows
    // through it but takes no presses.
    bool underCover = false;
    // It is that image: presses anywhere on it are its own, so nothing under
    // it is reached through it (a tap on a dialog's backdrop is not a jump).
    bool cover = false;

    struct Fill {
        Color colour;  // alpha: the opacity the image draws at now
        float amount = 1.0f;
    };
    // Only when the image shows anything (some opacity and some fill).
    std::optional<Fill> image;
    RosterMark mark = RosterMark::None;
    UIButton* button = nullptr;
    UIInputField* field = nullptr;
    const UILabel* label = nullptr;  // only when it has text to show
};

// Turns the scene's active widgets into the views both frontends draw: the
// layout on a canvas of the given size, the cover rules and the roster marks.
class WidgetWalk {
  public:
    static std::vector<WidgetView> Views(const World& world, float canvasWidth, float canvasHeight);
};

}  // namespace lapout
