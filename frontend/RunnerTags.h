#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/CanvasLayout.h"
#include "frontend/ScreenControls.h"

namespace lapout {

class MotionHistory;
class World;
struct Mat4;

// One tag over a human's runner, placed on the screen: a box with the
// words and an arrow from its foot down to the runner's head.
struct RunnerTag {
    std::string text;
    bool player = false;  // the player's own tag; the others name friends in an online race
    // The tag hangs under the runner's feet, its arrow pointing up, where
    // above the head it would cover words on screen (the countdown's lines).
    bool below = false;
    float tipX = 0.0f;  // where the arrow points, screen pixels (y down)
    float tipY = 0.0f;
    CanvasRect box;       // the words' box, screen pixels
};

// The tags over the humans' runners, the same on every frontend: the
// player's own ("You · 2nd", PlayerTag) and, in an online race, each other
// player's name over their runner, so a friend is told apart from the
// computer's runners. A tag follows its runner's point on screen but is kept
// on the screen (a runner thrown above the view still shows where it is)
// and off every control, so that it neither hides a control nor hides under
// one: it goes above the control, or below it where there is no room above.
// Where the tag over the head would cover words on screen, it hangs under
// the runner's feet instead, when that spot is clear.
class RunnerTags {
  public:
    // Sizes in screen pixels.
    struct Style {
        float textPixels = 21.0f;  // the words' height
        float padX = 8.0f;
        float padY = 3.0f;
        float arrow = 14.0f;   // from the box's foot to the tip
        float margin = 12.0f;  // from the screen's edges
        float gap = 6.0f;      // from a control
    };
    // The width of `text` at the style's size, in screen pixels.
    using Measure = std::function<float(const std::string& text)>;

    // The tags of `world`'s humans for a frame drawn through `viewProjection`
    // (the renderer's, band and all) at `alpha` between logic frames.
    static std::vector<RunnerTag> Of(const World& world, const MotionHistory& motion,
                                     const Mat4& viewProjection, float alpha,
                                     const ScreenControls& screen, const Style& style,
                                     const Measure& measure);

    // One tag whose runner's head projects to (`x`, `headY`) and its feet to
    // `feetY` below it, its words `textWidth` wide.
    static RunnerTag Place(std::string text, bool player, float x, float headY, float feetY,
                           float textWidth, const ScreenControls& screen, const Style& style);
};

}  // namespace lapout
