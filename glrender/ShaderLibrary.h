#pragma once

#include <string>
#include <string_view>

namespace lapout {

class ShaderProgram;

// Which GLSL dialect a build compiles its shaders as.
enum class ShaderTarget { Desktop, WebGl2 };

// The GLSL bodies of one program, written once in the common subset of
// GLSL 3.30 and GLSL ES 3.00; the preamble of the target goes in front.
struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

// Every shader the renderer uses, in one place, and the one line that differs
// between the desktop and the browser.
class ShaderLibrary {
  public:
    // The target this binary was compiled for.
    static ShaderTarget NativeTarget();
    // "#version 330 core" on the desktop; "#version 300 es" and default
    // precisions under WebGL2, whose fragment stage has no default for floats.
    static std::string Preamble(ShaderTarget target);
    // The preamble, then `defines` (whole "#define" lines), then the body.
    static std::string Compose(ShaderTarget target, std::string_view body,
                               std::string_view defines = {});

    // Course pieces, figures and props: fogged, and lit where built with
    // "#define SHADED", with a box's edges where built with "#define BOXED".
    static const ShaderSource& Lit();
    // The sky's gradient behind everything, and full-screen flashes.
    static const ShaderSource& Sky();
    // A smaller picture stretched over the window.
    static const ShaderSource& Stretch();
    // Soft contact shadows on the ground.
    static const ShaderSource& Shadow();
    // Camera-facing particles: puffs, sparks, confetti.
    static const ShaderSource& Particle();

    // Compiles `source` for the native target into `out`, with `defines`
    // in front of both stages.
    static bool Build(const ShaderSource& source, ShaderProgram& out, std::string& error,
                      std::string_view defines = {});
};

}  // namespace lapout
