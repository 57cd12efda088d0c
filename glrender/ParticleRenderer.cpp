/*
 * Turns particles into one vertex stream on the CPU and draws it blended over the world. Init
 * builds the program and records the attribute layout in a vertex array; Draw relies on both and
 * refills the same buffer. Fading, spinning and flattening are worked out here, so each vertex
 * carries its final world position and colour.
 */
#include "glrender/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "glrender/Gl.h"
#include "glrender/ShaderLibrary.h"
#include "glrender/VertexLayout.h"
#include "view/ParticleSystem.h"

namespace lapout {

namespace {

constexpr int kFloatsPerVertex = 10;  // position 3, corner 3, colour 4

}  // namespace

ParticleRenderer::~ParticleRenderer() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Init(std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Particle(), program_, error)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    VertexLayout::Floats({3, 3, 4});
    static_assert(kFloatsPerVertex == 3 + 3 + 4);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Draw(const std::vector<Particle>& particles, const Mat4& viewProjection) {
    if (particles.empty()) return;
    vertices_.clear();
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1); the same pairs go into the
    // vertex as its corner.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Particle& p : particles) {
        // At age 1.5 of 2 this is 0.75: a puff has faded to 0.25 while a piece is still at 1,
        // since its fade begins only past 0.75.
        const float life = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // Puffs thin out over their life; pieces stay solid and fade at the end.
        const float fade =
            p.shape == Particle::Shape::Puff ? 1.0f - life : std::min(1.0f, 4.0f * (1.0f - life));
        const float a = p.spin * kDegToRad;
        const float c = std::cos(a), s = std::sin(a);
        // A spinning piece also turns over, so confetti flutters.
        const float flat = p.shape == Particle::Shape::Piece
                               ? 0.25f + 0.75f * std::fabs(std::cos(a * 0.7f))
                               : 1.0f;
        const float shape = p.shape == Particle::Shape::Puff ? 0.0f : 1.0f;
        for (const auto& k : corners) {
            // Squeezed before the turn, so a piece narrows across its own width, to a quarter at
            // the least.
            const float x = k[0] * p.size * flat, y = k[1] * p.size;
            vertices_.insert(
                vertices_.end(),
                {p.position.x + x * c - y * s, p.position.y + x * s + y * c, p.position.z, k[0],
                 k[1], shape, p.color.r, p.color.g, p.color.b, p.color.a * fade});
        }
    }
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping particles blend instead of hiding each other.
    glDepthMask(GL_FALSE);
    // The corners wind counter-clockwise for a camera looking along +z, against the GL_CW front
    // face Renderer sets, so culling back faces would drop them.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace lapout
