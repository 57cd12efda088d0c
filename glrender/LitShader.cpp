/*
 * Compiles one shader source three times with different defines and sends each draw to the build
 * that suits its surface. Begin writes the frame's camera, light and fog into all three, since
 * uniforms belong to a program and the draws may switch between them. Draw, DrawParts and Set all
 * go through SetParts, which binds the program and fills in the values of that draw. Init must
 * succeed first, and Begin must come before the frame's draws.
 */
#include "glrender/LitShader.h"

#include <cmath>

#include "glrender/Gl.h"
#include "glrender/Mesh.h"
#include "glrender/ShaderLibrary.h"

namespace lapout {

namespace {

void Set3(int location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

bool LitShader::Program::Init(std::string_view defines, std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Lit(), program, error, defines)) return false;
    model = program.Uniform("uModel");
    viewProjection = program.Uniform("uViewProjection");
    color = program.Uniform("uColor");
    lightDir = program.Uniform("uLightDir");
    lightColor = program.Uniform("uLightColor");
    skyAmbient = program.Uniform("uSkyAmbient");
    groundAmbient = program.Uniform("uGroundAmbient");
    eye = program.Uniform("uEye");
    fogColor = program.Uniform("uFogColor");
    fog = program.Uniform("uFog");
    boxSize = program.Uniform("uBoxSize");
    shade = program.Uniform("uShade");
    rim = program.Uniform("uRim");
    glow = program.Uniform("uGlow");
    return true;
}

bool LitShader::Init(std::string& error) {
    // Stops at the first build that fails, so `error` comes from that one.
    return flat_.Init({}, error) && shaded_.Init("#define SHADED\n", error) &&
           boxed_.Init("#define SHADED\n#define BOXED\n", error);
}

void LitShader::Begin(const Mat4& viewProjection, Vec3 eye, const Lighting& light) const {
    const Vec3 d = light.direction;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction cannot be normalised, so the light then falls straight down instead of
    // dividing by zero.
    const Vec3 toward = len > 0.0f ? d * (1.0f / len) : Vec3{0.0f, -1.0f, 0.0f};
    for (const Program* p : {&flat_, &shaded_, &boxed_}) {
        // glUniform calls write to the program in use, so each one is bound before its values are
        // set.
        p->program.Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, viewProjection.m);
        Set3(p->lightDir, toward);
        Set3(p->lightColor, light.color);
        Set3(p->skyAmbient, light.skyAmbient);
        Set3(p->groundAmbient, light.groundAmbient);
        Set3(p->eye, eye);
        Set3(p->fogColor, light.fogColor);
        glUniform3f(p->fog, light.fogStart, light.fogEnd, light.fogMost);
    }
}

const LitShader::Program& LitShader::For(const Surface& surface) const {
    // The box size is checked first and only by its x, so a box with shade 0 still takes the boxed
    // program. With no size, shade 1 gives shaded and shade 0 flat.
    if (surface.boxSize.x > 0.0f) return boxed_;
    return surface.shade > 0.0f ? shaded_ : flat_;
}

void LitShader::Draw(const Mesh& mesh, const Mat4& model, Color color,
                     const Surface& surface) const {
    DrawParts(mesh, &model, &color, 1, surface);
}

void LitShader::DrawParts(const Mesh& mesh, const Mat4* models, const Color* colors, int count,
                          const Surface& surface) const {
    if (SetParts(models, colors, count, surface)) mesh.Draw();
}

void LitShader::Set(const Mat4& model, Color color, const Surface& surface) const {
    SetParts(&model, &color, 1, surface);
}

bool LitShader::SetParts(const Mat4* models, const Color* colors, int count,
                         const Surface& surface) const {
    // The arrays go to GL as one run of floats, starting from the first element, so padding in
    // either type would shift every part after the first.
    static_assert(sizeof(Mat4) == 16 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
    // A count outside 1 to 24 changes no state, and DrawParts then skips the mesh.
    if (count < 1 || count > kMaxParts) return false;
    const Program& p = For(surface);
    p.program.Use();
    glUniformMatrix4fv(p.model, count, GL_FALSE, models[0].m);
    glUniform4fv(p.color, count, &colors[0].r);
    // The whole surface is written every time, because a program keeps its uniform values and
    // would otherwise show those of an earlier draw.
    Set3(p.boxSize, surface.boxSize);
    glUniform1f(p.shade, surface.shade);
    glUniform1f(p.rim, surface.rim);
    glUniform1f(p.glow, surface.glow);
    return true;
}

}  // namespace lapout
