/*
 * Draws flat-coloured boxes with OpenGL, all from one unit cube kept in a vertex buffer and shaped
 * by a model matrix. Init builds the shader program and uploads the cube, so it has to succeed
 * before anything is drawn. A frame runs from BeginFrame through DrawBox for the solid boxes, then
 * BeginTranslucent and the see-through ones, to EndFrame. The steps hand over to each other
 * through OpenGL's global state, so their order matters.
 */
#include "desktop/GlRenderer.h"

// Has to stand before the GL headers, or glext.h leaves out the function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

namespace lapout {

namespace {

// The plain mat3 serves for normals because a cube's normals lie along its own axes: scaling along
// those axes changes their length but not their direction, and the fragment shader normalises
// them.
const char* const kVertexShader = R"(#version 330 core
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

// uLightDir points the way the light travels, hence the minus. With BeginFrame's direction an
// upward face gets about 0.45 + 0.6 * 0.85 = 0.96, a downward one 0.45 + 0.15 = 0.60.
const char* const kFragmentShader = R"(#version 330 core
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

unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// 36 vertices of a unit cube, each with its face normal.
std::vector<float> CubeVertices() {
    struct Face {
        float n[3];
        float u[3];
        float v[3];
    };
    // In each row u cross v gives n, so the corners below run counter-clockwise seen from outside.
    // Culling relies on this: a row with u and v exchanged would show its inside.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> out;
    for (const Face& f : faces) {
        for (const auto& c : corners) {
            // The first corner of the +X face comes out as (0.5, -0.5, 0.5).
            for (int i = 0; i < 3; ++i) out.push_back(0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]));
            for (int i = 0; i < 3; ++i) out.push_back(f.n[i]);
        }
    }
    return out;
}

}  // namespace

// The GL context must still be current here.
GlRenderer::~GlRenderer() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlRenderer::Init(std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vs == 0) return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps what it needs, so the shader objects can go whether or not the link
    // worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        return false;
    }
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");

    const std::vector<float> vertices = CubeVertices();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    // The vertex array remembers this layout and the buffer bound now, so drawing later needs only
    // vao_ bound.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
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
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m);
    // Light from above, a little from the left and from the camera's side.
    const float lx = 0.35f, ly = -0.85f, lz = 0.4f;
    const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
    glUniform3f(uLightDir_, lx / len, ly / len, lz / len);
    glBindVertexArray(vao_);
}

// Relies on the program and vertex array bound by BeginFrame. The cube has side 1 about the
// origin, so the model's scale is the box's size.
void GlRenderer::DrawBox(const Mat4& model, Color color, bool lit) {
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1i(uLit_, lit ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

void GlRenderer::BeginTranslucent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent boxes are still hidden by solid ones but write no depth, so they do not cut
    // holes in each other. Solid boxes must therefore be drawn first.
    glDepthMask(GL_FALSE);
}

void GlRenderer::EndFrame() {
    // glClear obeys the depth mask: left off after BeginTranslucent, the next BeginFrame would not
    // clear the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace lapout
