#pragma once

#include <string>
#include <vector>

#include "glrender/ShaderProgram.h"
#include "view/Mat4.h"

namespace lapout {

struct Particle;

// Draws all particles in one call: the CPU writes each as a square in the
// view plane (the camera looks along +z) into one streamed buffer.
class ParticleRenderer {
  public:
    ParticleRenderer() = default;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;
    ~ParticleRenderer();

    bool Init(std::string& error);
    // Blended, depth-tested, not depth-writing; leaves blending on.
    void Draw(const std::vector<Particle>& particles, const Mat4& viewProjection);

  private:
    ShaderProgram program_;
    int viewProjection_ = -1;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<float> vertices_;
};

}  // namespace lapout
