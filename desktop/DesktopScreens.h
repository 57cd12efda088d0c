#pragma once

#include <functional>
#include <optional>
#include <string>

#include "desktop/UiPresenter.h"
#include "desktop/UiTheme.h"
#include "frontend/PauseChoices.h"
#include "frontend/ScreenStack.h"

namespace lapout {

class DesktopOnline;
class GameRuntime;
class GameWindow;
class PlaySession;
class Renderer;

// The window's screens as ImGui draws them: each screen of the stack with
// what it draws and which presses it takes (a scripted press goes to the
// top screen first, as a click lands on what is drawn over the rest).
class DesktopScreens {
  public:
    DesktopScreens(GameRuntime& runtime, GameWindow& window, PlaySession& play,
                   DesktopOnline& online, Renderer& renderer);

    void Start();
    // What is shown now, top first, from the play session and the online room.
    ScreenStack Stack() const;
    UiTheme& theme() { return theme_; }
    UiPresenter& ui() { return ui_; }

    // Draws the stack from the bottom up. `drawWorld` runs once the game's
    // widgets are built (they tell whether the world shows) and before what
    // marks the world; `controlsRows` draws the window's own rows into the
    // pause panel.
    void Draw(const ScreenStack& stack, float width, float height, float alpha, bool padFocus,
              const std::function<void()>& drawWorld, const std::function<void()>& controlsRows);
    // A scripted press of a control by its label; false when nothing shown took it.
    bool Press(const ScreenStack& stack, const std::string& label);
    bool TextShown(const ScreenStack& stack, const std::string& text) const;
    // What the pause panel chose, once.
    std::optional<PauseChoices::Choice> TakeChoice();
    // The corner control asked for the pause panel, once.
    bool TakePauseAsked();
    bool PointerOverControl() const;

  private:
    void DrawScreen(ScreenStack::Screen screen, const ScreenStack& stack, float width, float height,
                    float scale, float alpha, bool padFocus, const std::function<void()>& drawWorld,
                    const std::function<void()>& controlsRows);
    bool PressOn(ScreenStack::Screen screen, const std::string& label);
    void DrawPausePanel(float width, float height, float scale,
                        const std::function<void()>& controlsRows);
    // A button in the window's top-right corner, `width` wide and `top` down
    // (both in unscaled pixels); notes whether the pointer is over it.
    bool CornerButton(const char* id, const char* label, float width, float top, float windowWidth,
                      float scale);
    static CanvasRect CornerBox(float width, float top, float windowWidth, float scale);
    // The window's controls this frame: the widgets', the corner buttons
    // when `cornerShown`, and the banner's strip along the bottom.
    ScreenControls Controls(bool cornerShown, float width, float scale) const;

    // The corner buttons, in unscaled pixels.
    static constexpr float kCornerButtonHeight = 48.0f;
    static constexpr float kPanelButtonWidth = 150.0f;
    static constexpr float kPanelButtonTop = 12.0f;
    static constexpr float kFriendsButtonWidth = 220.0f;
    static constexpr float kFriendsButtonTop = 72.0f;

    GameRuntime& runtime_;
    GameWindow& window_;
    PlaySession& play_;
    DesktopOnline& online_;
    Renderer& renderer_;
    UiTheme theme_;
    UiPresenter ui_;
    // Shown for the whole run when progress is not being saved; usually empty.
    std::string saveNotice_;
    bool cornerHovered_ = false;
    bool pauseAsked_ = false;
    std::optional<PauseChoices::Choice> choice_;
};

}  // namespace lapout
