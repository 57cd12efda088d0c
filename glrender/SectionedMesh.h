#pragma once

#include <vector>

#include "glrender/Mesh.h"
#include "platform/core/Math.h"
#include "view/Frustum.h"

namespace lapout {

// One mesh in sections, each with the box around its vertices, drawn only
// where a section may show. The backdrop's layers run the whole course and
// beyond it, and most of their vertices lie outside any one frame, yet
// software GL transforms and clips every vertex it is given. Drawing level
// 1's layers whole took 7.2 M instructions a frame under llvmpipe, in sections
// 3.1 M, and the whole frame 6.4 M fewer (bench/desktop_instructions.sh).
class SectionedMesh {
  public:
    // Each section's vertices in Shapes' layout; empty sections are dropped.
    void Upload(const std::vector<std::vector<float>>& sections);
    // With the shader's program and uniforms set: the sections whose box,
    // moved by `offset`, may show in `view`. Neighbours go in one draw.
    void Draw(const Frustum& view, Vec3 offset = {}) const;

  private:
    struct Section {
        int first = 0;  // vertex
        int count = 0;
        Vec3 min, max;
    };
    Mesh mesh_;
    std::vector<Section> sections_;
};

}  // namespace lapout
