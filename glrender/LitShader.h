#pragma once

#include <string>
#include <string_view>

#include "glrender/ShaderProgram.h"
#include "platform/core/Math.h"
#include "view/Mat4.h"

namespace lapout {

class Mesh;

// The light of one frame: a sun, the ambient from the sky and from the
// ground, and the fog toward the horizon.
struct Lighting {
    Vec3 direction{0.35f, -0.8f, 0.55f};  // the way the light travels (need not be unit)
    Vec3 color{0.62f, 0.6f, 0.55f};
    Vec3 skyAmbient{0.5f, 0.52f, 0.6f};
    Vec3 groundAmbient{0.34f, 0.30f, 0.30f};
    Vec3 fogColor{0.8f, 0.85f, 0.95f};
    float fogStart = 18.0f;  // world units from the eye
    float fogEnd = 150.0f;
    float fogMost = 0.85f;  // how far fog goes at the end, 0 to 1
};

// How one draw of the lit shader looks beyond its colour.
struct Surface {
    Vec3 boxSize;        // a course box's world size: bevels and a top lip; 0 for none
    float shade = 1.0f;  // 1 lit, 0 flat colour
    float rim = 0.0f;    // highlight on silhouettes
    float glow = 0.0f;   // extra own light (launch pads pulsing)
};

// The lit shader and its uniforms: everything solid in the world is drawn
// through it, the course, the figures and the backdrop's layers. A draw goes
// through the cheapest of its three programs that shows its surface: flat
// (shade 0), shaded, or shaded with a box's edges (a box size given).
class LitShader {
  public:
    bool Init(std::string& error);
    // Binds the program and sets what holds for the whole frame.
    void Begin(const Mat4& viewProjection, Vec3 eye, const Lighting& light) const;
    void Draw(const Mesh& mesh, const Mat4& model, Color color, const Surface& surface) const;
    // A mesh of several parts in one draw: part i takes models[i] and colors[i].
    static constexpr int kMaxParts = 24;
    void DrawParts(const Mesh& mesh, const Mat4* models, const Color* colors, int count,
                   const Surface& surface) const;
    // Uses the program that shows `surface` and sets one draw's model and
    // colour, for a caller that draws its mesh in pieces (SectionedMesh).
    void Set(const Mat4& model, Color color, const Surface& surface) const;

  private:
    // One build of the shader and where its uniforms are (-1 for those the
    // build has not got: GL ignores setting them).
    struct Program {
        ShaderProgram program;
        int model = -1, viewProjection = -1, color = -1, lightDir = -1, lightColor = -1;
        int skyAmbient = -1, groundAmbient = -1, eye = -1, fogColor = -1, fog = -1;
        int boxSize = -1, shade = -1, rim = -1, glow = -1;
        bool Init(std::string_view defines, std::string& error);
    };
    const Program& For(const Surface& surface) const;
    bool SetParts(const Mat4* models, const Color* colors, int count, const Surface& surface) const;

    Program flat_, shaded_, boxed_;
};

}  // namespace lapout
