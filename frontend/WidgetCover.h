#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "frontend/CanvasLayout.h"

namespace lapout {

class GameObject;
class UIImage;

// How much of what lies under an image shows through it, and which controls
// an image hides from the player.
class WidgetCover {
  public:
    // 0 (clear) to 1 (covering) for an image animated by a clip that the
    // "Fade" trigger starts: clear until the trigger, thickening while the
    // clip plays, covering after it. Nothing for any other image.
    static std::optional<float> FadeCover(const GameObject& object);
    // How opaque `image` (a component of `object`) draws now, 0 to 1. Any
    // image but a fade as its colour says. A fade's colour is clear at rest,
    // so that it hides nothing where no animation plays it; its cover is
    // then the whole opacity (a fade with a partly clear colour thickens
    // only up to that colour's alpha).
    static float Opacity(const GameObject& object, const UIImage& image);
    // Whether a placed widget spans the whole canvas of `canvasWidth` x
    // `canvasHeight` (backgrounds, a dialog's backdrop, the fade). The canvas
    // is the one the widgets were placed on: a phone held upright lays them
    // out 720 wide, where a backdrop is 720 wide too.
    static bool CoversCanvas(const CanvasRect& rect, float canvasWidth = CanvasLayout::kWidth,
                             float canvasHeight = CanvasLayout::kHeight);
    // A visible image over the whole canvas (a dialog's dimmed backdrop, a
    // fade under way) stands between the player and every control drawn
    // before it: those show through it but take no clicks. Returns how many
    // widgets, from the front of the drawing order, lie under such an image.
    static std::size_t CoveredCount(const std::vector<PlacedWidget>& widgets,
                                    float canvasWidth = CanvasLayout::kWidth,
                                    float canvasHeight = CanvasLayout::kHeight);
};

}  // namespace lapout
