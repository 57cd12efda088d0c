#pragma once

#include <string>

#include "glrender/Mat4.h"
#include "glrender/ShaderProgram.h"
#include "platform/core/Math.h"

namespace lapout {

// The whole 3D renderer: one shader and one unit cube (centred, side 1).
// Everything in the scene is a cube stretched, turned and placed by its
// model matrix, lit by one directional light, or drawn unlit (backdrops,
// shadows, particles that glow).
class GlRenderer {
  public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context. False, with `error`, when the
    // shader does not build.
    bool Init(std::string& error);

    // Clears the frame and sets the camera for the boxes that follow.
    void BeginFrame(int width, int height, const Mat4& viewProjection, Color clear);
    void DrawBox(const Mat4& model, Color color, bool lit = true);
    // Translucent boxes after the solid ones: they do not hide what lies behind.
    void BeginTranslucent();
    void EndFrame();

  private:
    ShaderProgram program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    int uModel_ = -1;
    int uViewProjection_ = -1;
    int uColor_ = -1;
    int uLit_ = -1;
    int uLightDir_ = -1;
};

}  // namespace lapout
