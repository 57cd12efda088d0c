#pragma once

#include <string>

namespace lapout {

// One linked GL program. Needs a current context for everything but
// construction; owns its GL name and frees it on destruction.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Compiles both stages and links them. False, with `error` naming
    // `name` and the driver's log, when either fails.
    bool Build(const std::string& name, const std::string& vertex, const std::string& fragment,
               std::string& error);
    void Use() const;
    // -1 when the program has no such uniform (or the driver optimised it out).
    int Uniform(const char* name) const;
    bool Valid() const { return program_ != 0; }

  private:
    unsigned program_ = 0;
};

}  // namespace lapout
