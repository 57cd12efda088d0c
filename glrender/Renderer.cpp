#include "glrender/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "glrender/Gl.h"
#include "glrender/PortraitFraming.h"
#include "glrender/ShaderLibrary.h"
#include "view/Shapes.h"

namespace lapout {

namespace {

const Color kFlash{1.0f, 0.98f, 0.9f, 1.0f};

}  // namespace

void Renderer::SetResolutionScale(float scale) {
    scale_ = std::clamp(scale, 0.25f, 1.0f);
}

bool Renderer::Init(std::string& error) {
    if (!lit_.Init(error) || !sky_.Init(error) || !course_.Init(error) || !figures_.Init(error) ||
        !particleRenderer_.Init(error) || !picture_.Init(error)) {
        return false;
    }
    if (!ShaderLibrary::Build(ShaderLibrary::Shadow(), shadow_, error)) return false;
    shadowModel_ = shadow_.Uniform("uModel");
    shadowViewProjection_ = shadow_.Uniform("uViewProjection");
    shadowStrength_ = shadow_.Uniform("uStrength");
    floorQuad_.Upload(Shapes::FloorQuad());
    return true;
}

// The game's coordinates are left-handed (yaw turns clockwise seen from
// above, and a camera behind the course at -z sees +x on its right). OpenGL's
// are right-handed, so the world is mirrored in z on its way to the camera.
Mat4 Renderer::ViewProjection(const CameraView& camera, float aspect) {
    const Mat4 projection = Mat4::Perspective(camera.fovYDegrees, aspect, 0.1f, 600.0f);
    const Mat4 mirror = Mat4::Scale({1.0f, 1.0f, -1.0f});
    const Vec3 eye = camera.eye, at = camera.target;
    return projection *
           Mat4::LookAt({eye.x, eye.y, -eye.z}, {at.x, at.y, -at.z}, {0.0f, 1.0f, 0.0f}) * mirror;
}

void Renderer::Skip(const FrameScene& scene) {
    if (scene.newScene) {
        particles_.Clear();
        feedback_.Clear();
    }
    for (const FeedbackEvent& e : scene.events) {
        particles_.Emit(e);
        feedback_.OnEvent(e);
    }
    particles_.Update(scene.frameTime);
    feedback_.Update(scene.frameTime);
    band_.Update(scene.frameTime, scene.newScene);
}

bool Renderer::KeepsPicture(int width, int height) const {
    return pictureDrawn_ && width == windowWidth_ && height == windowHeight_;
}

void Renderer::ShowLastPicture() {
    inPicture_ = pictureDrawn_;
}

void Renderer::Draw(const FrameScene& scene, int width, int height) {
    Skip(scene);

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    CameraView camera = PortraitFraming::Apply(scene.camera, aspect);
    const float pullBack = PortraitFraming::PullBack(scene.camera, aspect);
    const Vec3 shake = feedback_.ShakeOffset();
    camera.eye += shake;
    camera.target += shake;
    viewProjection_ = BandFraming::Apply(ViewProjection(camera, aspect), band_.Current());
    eye_ = camera.eye;
    light_ = SkyRenderer::LightFor(scene.backdrop);
    light_.fogStart += pullBack;
    light_.fogEnd += pullBack;

    // The world goes into a picture of its own when it is drawn smaller, or
    // when the window has no depth buffer to draw it with.
    const bool intoPicture = (scale_ < 1.0f || !windowHasDepth_) && width > 0 && height > 0;
    const int pictureWidth =
        intoPicture ? std::max(1, static_cast<int>(static_cast<float>(width) * scale_)) : width;
    const int pictureHeight =
        intoPicture ? std::max(1, static_cast<int>(static_cast<float>(height) * scale_)) : height;
    if (intoPicture) {
        picture_.Bind(pictureWidth, pictureHeight);
    } else {
        glViewport(0, 0, width, height);
    }
    pixelsPerUnitAtOne_ = static_cast<float>(pictureHeight) /
                          (2.0f * std::tan(0.5f * camera.fovYDegrees * kDegToRad));
    glClearColor(light_.fogColor.x, light_.fogColor.y, light_.fogColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    // Solid things nearest first, the sky last behind them: software GL
    // shades a pixel once where the depth test can reject what lies behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The mirror turns every face's winding.
    glFrontFace(GL_CW);
    lit_.Begin(viewProjection_, eye_, light_);
    for (const FigureDraw& f : scene.figures) {
        if (f.alpha >= 1.0f) figures_.Draw(lit_, f, PixelsTall(f));
    }
    course_.Draw(lit_, scene.course, scene.time);
    sky_.DrawLayers(lit_, scene.backdrop, scene.time, Frustum(viewProjection_));
    sky_.DrawSky(scene.backdrop, aspect);
    glEnable(GL_CULL_FACE);
    DrawShadows(scene);
    for (const FigureDraw& f : scene.figures) {
        if (f.alpha < 1.0f) DrawTranslucentFigure(f);
    }
    particleRenderer_.Draw(particles_.Particles(), viewProjection_);
    sky_.DrawFlash(kFlash, feedback_.FlashAlpha());
    inPicture_ = intoPicture;
    pictureDrawn_ = intoPicture;
    windowWidth_ = width;
    windowHeight_ = height;
}

float Renderer::PixelsTall(const FigureDraw& figure) const {
    const Vec3 d = figure.position - eye_;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return distance > 0.0f ? figure.size.y * pixelsPerUnitAtOne_ / distance
                           : std::numeric_limits<float>::infinity();
}

void Renderer::DrawShadows(const FrameScene& scene) {
    if (scene.shadows.empty()) return;
    shadow_.Use();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, viewProjection_.m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    for (const ContactShadow& s : scene.shadows) {
        const Mat4 model = Mat4::Translation(s.ground + Vec3{0.0f, 0.004f, 0.0f}) *
                           Mat4::Scale({s.radius, 1.0f, s.radius * 0.8f});
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, model.m);
        glUniform1f(shadowStrength_, 0.55f * std::clamp(s.strength, 0.0f, 1.0f));
        floorQuad_.Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// A translucent figure first writes only its depth, then its colour where it
// is nearest, so its own limbs do not show through each other.
void Renderer::DrawTranslucentFigure(const FigureDraw& figure) {
    lit_.Begin(viewProjection_, eye_, light_);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    figures_.Draw(lit_, figure, PixelsTall(figure));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_EQUAL);
    figures_.Draw(lit_, figure, PixelsTall(figure));
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

void Renderer::DrawFigure(const FigureDraw& figure) {
    // Into the picture the world was drawn in, against its depth.
    if (inPicture_) picture_.Rebind();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    if (figure.alpha < 1.0f) {
        DrawTranslucentFigure(figure);
    } else {
        lit_.Begin(viewProjection_, eye_, light_);
        figures_.Draw(lit_, figure, PixelsTall(figure));
    }
}

void Renderer::EndFrame() {
    if (inPicture_) picture_.Present(windowWidth_, windowHeight_);
    inPicture_ = false;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace lapout
