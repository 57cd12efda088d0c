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

bool LitShader::Init(std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Lit(), program_, error)) return false;
    model_ = program_.Uniform("uModel");
    viewProjection_ = program_.Uniform("uViewProjection");
    color_ = program_.Uniform("uColor");
    lightDir_ = program_.Uniform("uLightDir");
    lightColor_ = program_.Uniform("uLightColor");
    skyAmbient_ = program_.Uniform("uSkyAmbient");
    groundAmbient_ = program_.Uniform("uGroundAmbient");
    eye_ = program_.Uniform("uEye");
    fogColor_ = program_.Uniform("uFogColor");
    fog_ = program_.Uniform("uFog");
    boxSize_ = program_.Uniform("uBoxSize");
    shade_ = program_.Uniform("uShade");
    rim_ = program_.Uniform("uRim");
    glow_ = program_.Uniform("uGlow");
    return true;
}

void LitShader::Begin(const Mat4& viewProjection, Vec3 eye, const Lighting& light) const {
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m);
    const Vec3 d = light.direction;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    Set3(lightDir_, len > 0.0f ? d * (1.0f / len) : Vec3{0.0f, -1.0f, 0.0f});
    Set3(lightColor_, light.color);
    Set3(skyAmbient_, light.skyAmbient);
    Set3(groundAmbient_, light.groundAmbient);
    Set3(eye_, eye);
    Set3(fogColor_, light.fogColor);
    glUniform3f(fog_, light.fogStart, light.fogEnd, light.fogMost);
}

void LitShader::Draw(const Mesh& mesh, const Mat4& model, Color color,
                     const Surface& surface) const {
    DrawParts(mesh, &model, &color, 1, surface);
}

void LitShader::DrawParts(const Mesh& mesh, const Mat4* models, const Color* colors, int count,
                          const Surface& surface) const {
    static_assert(sizeof(Mat4) == 16 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
    if (count < 1 || count > kMaxParts) return;
    glUniformMatrix4fv(model_, count, GL_FALSE, models[0].m);
    glUniform4fv(color_, count, &colors[0].r);
    Set3(boxSize_, surface.boxSize);
    glUniform1f(shade_, surface.shade);
    glUniform1f(rim_, surface.rim);
    glUniform1f(glow_, surface.glow);
    mesh.Draw();
}

}  // namespace lapout
