#pragma once

namespace lapout {

struct FigureDraw;
struct FrameScene;

// What the frontends' shared code asks of a renderer: the world of a drawn
// frame, figures beside it (a ghost), and the end of the world's part of the
// frame. glrender's Renderer draws them with GL 3.3 or WebGL2; a test or a
// frontend with another graphics API gives its own.
class SceneRenderer {
  public:
    virtual ~SceneRenderer() = default;

    virtual void SetShakeEnabled(bool enabled) = 0;
    // The share of the screen's height along the bottom that controls and
    // the banner take (0 to 0.5): the race is framed above it.
    virtual void SetBottomBand(float share) { (void)share; }
    // The world for a framebuffer of `width` x `height` pixels.
    virtual void Draw(const FrameScene& scene, int width, int height) = 0;
    // One more figure after Draw, through the same camera and light.
    virtual void DrawFigure(const FigureDraw& figure) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace lapout
