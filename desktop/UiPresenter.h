#pragma once

#include <string>
#include <vector>

#include "desktop/CanvasLayout.h"
#include "platform/core/Ref.h"

struct ImDrawList;

namespace lapout {

class GameObject;
class UIButton;
class UIInputField;
class UILabel;
class UiTheme;
class World;

// Shows the scene's widgets through Dear ImGui on the virtual canvas, scaled
// to the window: images (backgrounds, progress bars, the fade), labels,
// buttons, text fields and the roster's row markers. Button clicks and
// finished edits are kept and handed to the game after the UI pass, between
// logic frames, so nothing changes the scene while it is being drawn.
// Controls under a visible full-canvas image (a dialog's backdrop, a fade)
// are drawn greyed and take no clicks, from the mouse or from a script.
class UiPresenter {
  public:
    // The canvas as this window shows it: 1280 x 720 scaled uniformly until it
    // touches two opposite edges, then widened or heightened to the window's
    // own shape, so that widgets anchored to an edge or a corner sit there at
    // any aspect (4:3 to 21:9) instead of inside a 16:9 box.
    struct Fit {
        float scale = 1.0f;
        float canvasWidth = CanvasLayout::kWidth;
        float canvasHeight = CanvasLayout::kHeight;
    };
    static Fit FitCanvas(float windowWidth, float windowHeight);

    void SetTheme(const UiTheme& theme) { theme_ = &theme; }
    // Builds this frame's widgets; `interactive` false greys out the controls
    // (the game is paused or an ad covers the screen).
    void Build(World& world, float windowWidth, float windowHeight, bool interactive);
    // Hands the game the edits finished and the buttons clicked during Build,
    // in that order: a name typed and then Play pressed is saved first.
    void ApplyClicks();
    // Whether the pointer was over a control in the last Build: such a click
    // is not a jump.
    bool PointerOverControl() const { return pointerOverControl_; }

    // For scripted runs: the widgets of the last Build.
    bool TextShown(const std::string& text) const;
    UIButton* ShownButton(const std::string& label) const;

  private:
    struct Box {
        float x, y, width, height;
    };
    void DrawButton(UIButton& button, const Box& box, const std::string& id, bool underCover);
    void DrawField(UIInputField& field, const Box& box, const std::string& id, bool underCover);
    void DrawLabel(ImDrawList& draw, const UILabel& label, const Box& box, float scale);
    void DrawRosterMarker(ImDrawList& draw, const GameObject& row, const Box& box) const;

    const UiTheme* theme_ = nullptr;
    std::vector<Ref<UIInputField>> edited_;
    std::vector<Ref<UIButton>> clicked_;
    std::vector<std::string> shownTexts_;
    std::vector<Ref<UIButton>> shownButtons_;
    bool pointerOverControl_ = false;
};

}  // namespace lapout
