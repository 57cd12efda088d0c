#include "glrender/ShaderLibrary.h"

#include "glrender/ShaderProgram.h"

namespace lapout {

namespace {

constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kLitFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    if (uLit == 0) { fragColor = uColor; return; }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little light from below keeps the shaded sides readable.
    float fill = 0.15 * max(dot(n, vec3(0.0, -1.0, 0.0)), 0.0);
    float light = 0.45 + 0.6 * diffuse + fill;
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

}  // namespace

ShaderTarget ShaderLibrary::NativeTarget() {
#ifdef __EMSCRIPTEN__
    return ShaderTarget::WebGl2;
#else
    return ShaderTarget::Desktop;
#endif
}

std::string ShaderLibrary::Preamble(ShaderTarget target) {
    if (target == ShaderTarget::WebGl2) {
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    }
    return "#version 330 core\n";
}

std::string ShaderLibrary::Compose(ShaderTarget target, std::string_view body) {
    return Preamble(target) + std::string(body);
}

const ShaderSource& ShaderLibrary::Lit() {
    static const ShaderSource source{"lit", kLitVertex, kLitFragment};
    return source;
}

bool ShaderLibrary::Build(const ShaderSource& source, ShaderProgram& out, std::string& error) {
    const ShaderTarget target = NativeTarget();
    return out.Build(std::string(source.name), Compose(target, source.vertex),
                     Compose(target, source.fragment), error);
}

}  // namespace lapout
