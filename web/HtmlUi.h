#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/ScreenControls.h"
#include "frontend/WidgetPresses.h"
#include "platform/core/Ref.h"

namespace lapout {

class UIButton;
class UIInputField;
class World;

// The scene's widgets as HTML: every frame the widgets are laid out on the
// canvas (WidgetWalk) and described as JSON for the page's script
// (web/shell/lapout-ui.js), which keeps one element per widget: real
// buttons, a real text field, text drawn by the browser. A phone held
// upright gets a canvas 720 wide instead of 1280, so the same layout stays
// readable. Clicks and typing come back through Click and Type and reach the
// game between logic frames, like the desktop's clicks.
class HtmlUi {
  public:
    // The canvas a window of this CSS size lays the widgets out on.
    static void CanvasFor(double cssWidth, double cssHeight, float& canvasWidth,
                          float& canvasHeight);

    // This frame's widgets; `interactive` false greys out every control
    // (paused, or an ad covers the game).
    nlohmann::json Build(World& world, double cssWidth, double cssHeight, bool interactive);

    // From the page: a click on the control of widget `id`, text typed into a field.
    void Click(const std::string& id);
    void Type(const std::string& id, const std::string& text);
    // The player is done with a field (Enter, or leaving it after a change).
    void EndEdit(const std::string& id);
    // Ends the edits and presses the buttons of the clicks since the last
    // call; `divert` may take a press for itself (an online race's).
    void ApplyClicks(const WidgetPresses::Divert& divert = {});
    // The widgets' controls and bottom band of the last Build, in CSS pixels.
    const ScreenControls& Controls() const { return controls_; }
    // CSS pixels per canvas pixel in the last Build.
    float Scale() const { return scale_; }

  private:
    struct Shown {
        std::string id;
        Ref<UIButton> button;
        Ref<UIInputField> field;
    };

    std::vector<Shown> shown_;
    WidgetPresses presses_;
    ScreenControls controls_;
    float scale_ = 1.0f;
};

}  // namespace lapout
