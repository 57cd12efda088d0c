#pragma once

#include <string>
#include <vector>

#include "desktop/CanvasLayout.h"
#include "platform/core/Ref.h"

struct ImDrawList;
struct ImFont;

namespace lapout {

class UIButton;
class World;

// Shows the scene's widgets through Dear ImGui on the virtual canvas, scaled
// to the window: images (backgrounds, progress bars, the fade), labels,
// buttons, text fields and the roster's row markers. Button clicks are kept
// and handed to the game after the UI pass, between logic frames, so a click
// never changes the scene while it is being drawn. Controls under a visible
// full-canvas image (a dialog's backdrop, a fade) are drawn greyed and take
// no clicks, from the mouse or from a script.
class UiPresenter {
  public:
    // Where the canvas sits in the window: uniform scale, centred.
    struct Fit {
        float scale = 1.0f;
        float left = 0.0f;
        float top = 0.0f;
    };
    static Fit FitCanvas(float windowWidth, float windowHeight);

    void SetFont(ImFont* font, float pixelSize) {
        font_ = font;
        fontPixels_ = pixelSize;
    }
    // Builds this frame's widgets; `interactive` false greys out the controls
    // (the game is paused or an ad covers the screen).
    void Build(World& world, float windowWidth, float windowHeight, bool interactive);
    // Presses the buttons clicked during Build.
    void ApplyClicks();
    // Whether the pointer was over a control in the last Build: such a click
    // is not a jump.
    bool PointerOverControl() const { return pointerOverControl_; }

    // For scripted runs: the widgets of the last Build.
    bool TextShown(const std::string& text) const;
    UIButton* ShownButton(const std::string& label) const;

  private:
    void DrawRosterMarker(ImDrawList& draw, const GameObject& row, float x, float y, float w, float h) const;

    ImFont* font_ = nullptr;
    float fontPixels_ = 13.0f;
    std::vector<Ref<UIButton>> clicked_;
    std::vector<std::string> shownTexts_;
    std::vector<Ref<UIButton>> shownButtons_;
    bool pointerOverControl_ = false;
};

}  // namespace lapout
