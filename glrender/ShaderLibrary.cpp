#include "glrender/ShaderLibrary.h"

#include "glrender/ShaderProgram.h"

namespace lapout {

namespace {

// Lit surfaces, in three builds of one source: software GL runs every
// line of a fragment shader whatever its uniforms say (a branch on a
// uniform does not skip work there), so each kind of surface gets a program
// with only the work it shows. Under llvmpipe in one thread a race frame at
// 1280x720 (the world at 640x360) went from 18.4 to 14.4 ms of processor
// time with the far layers drawn flat.
//   flat:   colour and fog (the backdrop's far layers, the pad's chevrons);
//   SHADED: a directional light and a sky/ground ambient give shape, and a
//           rim term lifts silhouettes off the sky (figures, trees, trim);
//   BOXED:  shaded, and boxes given a size get darkened bevels and a bright
//           lip along their top edge, so a platform reads as something to
//           stand on.
// Distance fades everything toward the horizon.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPart;
uniform mat4 uModel[24];  // one per part; a mesh of one part uses the first
uniform vec4 uColor[24];
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uFog;       // start, end, most
out float vFog;
out vec4 vColor;
#ifdef SHADED
out vec3 vNormal;
out vec3 vWorld;
#endif
#ifdef BOXED
out vec3 vLocal;
#endif
void main() {
    int part = int(aPart + 0.5);
    mat4 model = uModel[part];
    vec4 world = model * vec4(aPosition, 1.0);
#ifdef SHADED
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
#endif
#ifdef BOXED
    vLocal = aPosition;
#endif
    vColor = uColor[part];
    // Per vertex: fog only shows on the far layers, whose faces are small at their distance.
    vFog = uFog.z * smoothstep(uFog.x, uFog.y, distance(uEye, world.xyz));
    gl_Position = uViewProjection * world;
}
)";

constexpr std::string_view kLitFragment = R"(
in float vFog;
in vec4 vColor;
#ifdef SHADED
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform float uShade;    // 1: lit; toward 0: toward flat colour
uniform float uRim;
#endif
#ifdef BOXED
in vec3 vLocal;
uniform vec3 uBoxSize;   // world size of the box, for its edges
#endif
uniform vec3 uFogColor;
uniform float uGlow;     // colour added on top of the lighting
out vec4 fragColor;
void main() {
    vec3 color = vColor.rgb;
#ifdef SHADED
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    color = mix(color, color * (ambient + uLightColor * diffuse), uShade);
    float facing = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
    color += uRim * facing * facing * facing * vec3(1.0, 0.97, 0.9);
#endif
#ifdef BOXED
    vec3 inside = (0.5 - abs(vLocal)) * uBoxSize;
    vec3 across = inside + abs(n) * 1000.0;
    float edge = min(across.x, min(across.y, across.z));
    color *= mix(0.72, 1.0, smoothstep(0.0, 0.07, edge));
    float belowTop = (0.5 - vLocal.y) * uBoxSize.y;
    float lip = (1.0 - smoothstep(0.02, 0.14, belowTop)) * (1.0 - step(0.5, n.y));
    color = mix(color, vec3(1.0), 0.35 * lip);
#endif
    color += uGlow * vColor.rgb;
    fragColor = vec4(mix(color, uFogColor, vFog), vColor.a);
}
)";

// One triangle that covers the screen, with the screen's 0 to 1 coordinates.
// It lies at the far end of the depth range, so drawn after everything solid
// with the depth test on it only colours what nothing covers.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 vScreen;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vScreen = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky's gradient from the horizon up, a soft glow of the sun, and (with
// one colour and an alpha) the win's flash.
constexpr std::string_view kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;       // x, y on screen (0 to 1), strength
uniform float uAspect;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    float up = smoothstep(0.0, 1.0, vScreen.y);
    vec3 color = mix(uHorizon, uZenith, up);
    vec2 d = (vScreen - uSun.xy) * vec2(uAspect, 1.0);
    color += uSun.z * exp(-dot(d, d) * 9.0) * vec3(1.0, 0.95, 0.8);
    fragColor = vec4(color, uAlpha);
}
)";

// A picture stretched over the whole window: the full-screen triangle, one
// texture read per pixel.
constexpr std::string_view kStretchFragment = R"(
in vec2 vScreen;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vScreen);
}
)";

// Soft round shadows on the ground, on a quad of side 2.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vAt;
void main() {
    vAt = aPosition.xz;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kShadowFragment = R"(
in vec2 vAt;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vAt);
    float a = uStrength * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(0.05, 0.04, 0.1, a);
}
)";

// Particles: quads the CPU turns to face the camera. Shape 0 is a soft puff,
// 1 a flat piece (confetti, sparks).
constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;  // x, y in -1..1; z: shape
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kParticleFragment = R"(
in vec3 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner.xy);
    float soft = 1.0 - smoothstep(0.35, 1.0, r);
    float a = vCorner.z < 0.5 ? soft : 1.0;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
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

std::string ShaderLibrary::Compose(ShaderTarget target, std::string_view body,
                                   std::string_view defines) {
    return Preamble(target) + std::string(defines) + std::string(body);
}

const ShaderSource& ShaderLibrary::Lit() {
    static const ShaderSource source{"lit", kLitVertex, kLitFragment};
    return source;
}

const ShaderSource& ShaderLibrary::Sky() {
    static const ShaderSource source{"sky", kFullScreenVertex, kSkyFragment};
    return source;
}

const ShaderSource& ShaderLibrary::Stretch() {
    static const ShaderSource source{"stretch", kFullScreenVertex, kStretchFragment};
    return source;
}

const ShaderSource& ShaderLibrary::Shadow() {
    static const ShaderSource source{"shadow", kShadowVertex, kShadowFragment};
    return source;
}

const ShaderSource& ShaderLibrary::Particle() {
    static const ShaderSource source{"particle", kParticleVertex, kParticleFragment};
    return source;
}

bool ShaderLibrary::Build(const ShaderSource& source, ShaderProgram& out, std::string& error,
                          std::string_view defines) {
    const ShaderTarget target = NativeTarget();
    return out.Build(std::string(source.name), Compose(target, source.vertex, defines),
                     Compose(target, source.fragment, defines), error);
}

}  // namespace lapout
