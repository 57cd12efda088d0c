/*
 * Compiles two shader stages, links them and keeps the resulting GL program. Build replaces the
 * held program only once the new one has linked, so a failed rebuild leaves the old one usable.
 * Uniform locations belong to one linked program, so they must be looked up again after a
 * successful rebuild.
 */
#include "glrender/ShaderProgram.h"

#include "glrender/Gl.h"

namespace lapout {

namespace {

std::string ShaderLog(GLuint shader) {
    // Zero-filled, so the text is terminated even if GL writes nothing; longer logs are cut to
    // fit.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name,
               std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        const char* which = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        error = "the " + name + " " + which + " shader does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        // GL never uses 0 as a shader's name, so it can signal failure.
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertex,
                          const std::string& fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (vs == 0) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (fs == 0) {
        // Not yet attached to a program, so it has to be freed here.
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = "the " + name + " shader does not link: " + log;
        glDeleteProgram(program);
        return false;
    }
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

}  // namespace lapout
