#pragma once

#include <string>

#include "glrender/BandFraming.h"
#include "glrender/CourseRenderer.h"
#include "glrender/FigureRenderer.h"
#include "glrender/LitShader.h"
#include "glrender/ParticleRenderer.h"
#include "glrender/ScaledPicture.h"
#include "glrender/ShaderProgram.h"
#include "glrender/SkyRenderer.h"
#include "view/FrameScene.h"
#include "view/ParticleSystem.h"
#include "view/SceneRenderer.h"
#include "view/ScreenFeedback.h"

namespace lapout {

// Draws a FrameScene: the sky and its layers, the course, the figures, their
// contact shadows, the particles and the screen's flash, in that order. It
// keeps the particles and the screen feedback from frame to frame and feeds
// them the scene's events. Needs a current OpenGL 3.3 core or OpenGL ES 3.0
// context for everything but construction.
class Renderer : public SceneRenderer {
  public:
    // False, with `error`, when a shader does not build.
    bool Init(std::string& error);
    void SetShakeEnabled(bool enabled) override { feedback_.SetShakeEnabled(enabled); }
    // The race is framed above the band (BandFraming), followed over a moment.
    void SetBottomBand(float share) override { band_.SetBand(share); }
    // Below 1, the world is drawn into a smaller picture that is then scaled
    // up to the window: under software GL the pixels are most of the cost.
    void SetResolutionScale(float scale);
    // A window without a depth buffer gets the world through that picture at
    // any scale (under software GL the window goes without one: it saves
    // llvmpipe work on every full-window pass).
    void SetWindowHasDepth(bool hasDepth) { windowHasDepth_ = hasDepth; }

    // Draws the world for the window's framebuffer of `width` x `height`
    // pixels and takes in the scene's events. Figures with an alpha below 1
    // (ghosts) are drawn after everything solid, each as one translucent body.
    void Draw(const FrameScene& scene, int width, int height) override;
    // Takes in the scene's time and events as Draw does, without drawing:
    // for frames where the world does not show or has not moved, so that
    // what Draw keeps from frame to frame (particles, the screen's
    // feedback) is the same as if they had been drawn.
    void Skip(const FrameScene& scene);
    // Whether the last Draw's world is kept in a picture of its own at this
    // window size, which ShowLastPicture puts on the window again.
    bool KeepsPicture(int width, int height) const;
    // In place of Draw: the last world picture goes on the window at EndFrame.
    void ShowLastPicture();
    // One more figure after Draw, through the same camera and light: a ghost
    // at any pose, in `figure.color` as its tint, at `figure.alpha`.
    void DrawFigure(const FigureDraw& figure) override;
    // Ends the world's part of the frame: puts the picture on the window when
    // the world went through one, and leaves the GL state as a UI layer drawn
    // next expects it.
    void EndFrame() override;

    const ParticleSystem& Particles() const { return particles_; }
    // Projection times view of the last Draw, for overlays that mark points
    // of the world on screen (the band's shift included).
    const Mat4& ViewProjection() const { return viewProjection_; }
    // Projection times view of `camera` for a picture `aspect` wide to high,
    // with the game's coordinates turned into OpenGL's.
    static Mat4 ViewProjection(const CameraView& camera, float aspect);

    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

  private:
    void DrawShadows(const FrameScene& scene);
    void DrawTranslucentFigure(const FigureDraw& figure);
    // How tall `figure` comes out in the picture being drawn, in pixels.
    float PixelsTall(const FigureDraw& figure) const;

    LitShader lit_;
    ShaderProgram shadow_;
    int shadowModel_ = -1, shadowViewProjection_ = -1, shadowStrength_ = -1;
    Mesh floorQuad_;
    SkyRenderer sky_;
    CourseRenderer course_;
    FigureRenderer figures_;
    ParticleRenderer particleRenderer_;
    ParticleSystem particles_;
    ScreenFeedback feedback_;
    BandFraming band_;
    Mat4 viewProjection_;
    Vec3 eye_;
    float pixelsPerUnitAtOne_ = 0.0f;  // picture pixels a unit covers one unit from the eye
    Lighting light_;
    float scale_ = 1.0f;
    ScaledPicture picture_;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool windowHasDepth_ = true;
    bool inPicture_ = false;
    bool pictureDrawn_ = false;  // the picture holds the world of the last Draw
};

}  // namespace lapout
