#pragma once

#include <optional>
#include <string>

#include "desktop/RedrawPolicy.h"
#include "desktop/WorldScaleGovernor.h"
#include "glrender/RendererWarmUp.h"

namespace lapout {

class GameWindow;
class PlaySession;
class Renderer;

// What of a window frame is drawn and put on screen: the renderer's warm-up
// in steps after the first frames, the world drawn only where it shows and
// when it has moved (RedrawPolicy), a frame left unpresented when nothing on
// it changed, and under software GL the world picture's size following the
// frames' cost (WorldScaleGovernor).
class FramePresenter {
  public:
    FramePresenter(GameWindow& window, Renderer& renderer, PlaySession& play);

    // The picture's starting size; call once, before the first frame.
    void Start();
    // What the window holds may be gone (shown, exposed, resized, watch mode).
    void Invalidate() { redraw_.Invalidate(); }
    // The next warm-up step, or all that are left; false (with Error) when
    // the renderer cannot start, which ends the run.
    bool WarmUp(int width, int height, bool all);
    const std::string& Error() const { return error_; }

    // The play session's world for this frame, once the widgets are built:
    // `uiCoversWindow`, nothing of it shows.
    void World(int width, int height, float alpha, bool uiCoversWindow);
    // After ImGui::Render: puts the frame on the window unless it shows what
    // is there already. Watch mode's frames always go (`watching`).
    void Present(bool watching);
    // A frame left undrawn is drawn now (a screenshot of it).
    void PresentAnyway();
    bool Presented() const { return presented_; }
    // After the swap: the picture's next size from this frame's drawing time.
    void Governed(double drawSeconds, double cap, int refreshRate, int windowHeight);
    std::optional<float> GovernedScale() const;

  private:
    void DrawWorld();
    void PresentNow();

    GameWindow& window_;
    Renderer& renderer_;
    PlaySession& play_;
    RendererWarmUp warmUp_;
    RedrawPolicy redraw_;
    std::optional<WorldScaleGovernor> scaleGovernor_;
    std::string error_;
    int width_ = 0, height_ = 0;  // the frame being built
    bool worldShown_ = false;
    bool worldDrawn_ = false;
    bool presented_ = false;
};

}  // namespace lapout
