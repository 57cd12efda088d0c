/*
 * Draws a scene of boxes from one static cube buffer, with one draw call per box. After Init, a
 * frame runs BeginFrame, the solid boxes, BeginTranslucent, the translucent boxes, then EndFrame.
 * DrawBox binds nothing itself: it relies on the program and vertex array that BeginFrame left
 * bound, so other GL code must not change them in between.
 */
#include "glrender/GlRenderer.h"

#include <cmath>
#include <vector>

#include "glrender/Gl.h"
#include "glrender/ShaderLibrary.h"

namespace lapout {

namespace {

// 36 vertices of a unit cube, each with its face normal.
std::vector<float> CubeVertices() {
    // A face's normal and two axes along it, chosen so that u cross v gives n. That makes the
    // corners below run counter-clockwise seen from outside, which culling depends on.
    struct Face {
        float n[3];
        float u[3];
        float v[3];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> out;
    for (const Face& f : faces) {
        for (const auto& c : corners) {
            // For the +x face the corner (-1, -1) gives 0.5 * (1, -1, 1), so the cube spans -0.5
            // to 0.5.
            for (int i = 0; i < 3; ++i)
                out.push_back(0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]));
            for (int i = 0; i < 3; ++i) out.push_back(f.n[i]);
        }
    }
    return out;
}

}  // namespace

// The names stay 0 until Init creates them. Deleting acts on the current context, so the one used
// in Init must still be current here.
GlRenderer::~GlRenderer() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool GlRenderer::Init(std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Lit(), program_, error)) return false;
    uModel_ = program_.Uniform("uModel");
    uViewProjection_ = program_.Uniform("uViewProjection");
    uColor_ = program_.Uniform("uColor");
    uLit_ = program_.Uniform("uLit");
    uLightDir_ = program_.Uniform("uLightDir");

    const std::vector<float> vertices = CubeVertices();
    glGenVertexArrays(1, &vao_);
    // Bound before the attributes are set up, because the vertex array records them together with
    // the buffer bound at that moment.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // Six floats a vertex: position at byte 0, normal at byte 12, 24 bytes in all.
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void GlRenderer::BeginFrame(int width, int height, const Mat4& viewProjection, Color clear) {
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The view mirrors the world (see SceneView), which turns every face's winding.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m);
    // Light from above, a little from the left and from the camera's side.
    const float lx = 0.35f, ly = -0.85f, lz = 0.4f;
    const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
    glUniform3f(uLightDir_, lx / len, ly / len, lz / len);
    glBindVertexArray(vao_);
}

void GlRenderer::DrawBox(const Mat4& model, Color color, bool lit) {
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1i(uLit_, lit ? 1 : 0);
    // 6 faces of 2 triangles each make the 36 vertices.
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

void GlRenderer::BeginTranslucent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid boxes hide translucent ones. Translucent boxes blend in the
    // order they are drawn, so overlapping ones should come far to near.
    glDepthMask(GL_FALSE);
}

void GlRenderer::EndFrame() {
    // Must be on again before the next frame: glClear leaves the depth buffer alone while depth
    // writes are off, and BeginFrame clears before it sets the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace lapout
