#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenControls.h"
#include "frontend/WidgetPresses.h"
#include "frontend/WidgetWalk.h"
#include "platform/core/Ref.h"

struct ImDrawList;

namespace lapout {

class UIButton;
class UIInputField;
class UILabel;
class UiTheme;
class World;

// Shows the scene's widgets (WidgetWalk) through Dear ImGui on the virtual
// canvas, scaled to the window (CanvasLayout::FitWindow): images (backgrounds, progress bars, the
// fade), labels, buttons, text fields and the roster's row markers. Button clicks and finished
// edits are kept and handed to the game after the UI pass, between logic frames, so nothing changes
// the scene while it is being drawn. Controls under a visible full-canvas image (a dialog's
// backdrop, a fade) are drawn greyed and take no clicks, from the mouse or from a script.
class UiPresenter {
  public:
    void SetTheme(const UiTheme& theme) { theme_ = &theme; }
    // Builds this frame's widgets; `interactive` false greys out the controls
    // (the game is paused or an ad covers the screen).
    // `watching`: the world is a replay's, shown without the player's
    // controls and result (ReplayView).
    void Build(World& world, float windowWidth, float windowHeight, bool interactive,
               bool watching = false);
    // Hands the game the edits finished and the buttons clicked during Build,
    // in that order: a name typed and then Play pressed is saved first.
    // `divert` may take a press for itself (see WidgetPresses).
    void ApplyClicks(const WidgetPresses::Divert& divert = {});
    // Whether the pointer was over a control in the last Build: such a click
    // is not a jump.
    bool PointerOverControl() const { return pointerOverControl_; }
    // Whether the last Build filled the whole window with an opaque image
    // (the menu's background): nothing drawn before it shows.
    bool CoversWindow() const { return coversWindow_; }
    // A dialog's backdrop was drawn over the canvas in the last Build: what
    // the window draws over the widgets takes no presses either.
    bool ModalShown() const { return modalShown_; }
    // The window's controls and bottom band as the last Build laid them out.
    const ScreenControls& Controls() const { return controls_; }

    // For scripted runs: the widgets of the last Build.
    bool TextShown(const std::string& text) const;
    UIButton* ShownButton(const std::string& label) const;

  private:
    struct Box {
        float x, y, width, height;
    };
    void DrawButton(UIButton& button, const Box& box, const std::string& id, bool underCover);
    void DrawField(UIInputField& field, const Box& box, const std::string& id, bool underCover);
    // `lines`: the label's text as the layout wrapped it; `pixels`: its size
    // in window pixels.
    void DrawLabel(ImDrawList& draw, const UILabel& label, const std::vector<std::string>& lines,
                   const Box& box, float pixels);
    static void DrawRosterMark(ImDrawList& draw, RosterMark mark, const Box& box);

    const UiTheme* theme_ = nullptr;
    WidgetPresses presses_;
    std::vector<std::string> shownTexts_;
    std::vector<Ref<UIButton>> shownButtons_;
    bool pointerOverControl_ = false;
    bool coversWindow_ = false;
    bool modalShown_ = false;
    ScreenControls controls_;
};

}  // namespace lapout
