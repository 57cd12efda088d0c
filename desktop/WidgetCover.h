#pragma once

#include <cstddef>
#include <vector>

#include "desktop/CanvasLayout.h"

namespace lapout {

class GameObject;

// How much of what lies under an image shows through it, and which controls
// an image hides from the player.
class WidgetCover {
  public:
    // 0 (clear) to 1 (covering) for an image animated by a clip that the
    // "Fade" trigger starts: clear until the trigger, thickening while the
    // clip plays, covering after it. 1 for any other image.
    static float FadeCover(const GameObject& object);
    // Whether a placed widget spans the whole canvas (backgrounds, a dialog's
    // backdrop, the fade).
    static bool CoversCanvas(const CanvasRect& rect);
    // A visible image over the whole canvas (a dialog's dimmed backdrop, a
    // fade under way) stands between the player and every control drawn
    // before it: those show through it but take no clicks. Returns how many
    // widgets, from the front of the drawing order, lie under such an image.
    static std::size_t CoveredCount(const std::vector<PlacedWidget>& widgets);
};

}  // namespace lapout
