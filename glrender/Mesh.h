#pragma once

#include <vector>

namespace lapout {

// A triangle list on the GPU: one vertex array and one buffer in Shapes'
// layout (position, normal, part). Needs a current context.
class Mesh {
  public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    void Upload(const std::vector<float>& vertices);
    void Draw() const;
    // Vertices first to first + count only; nothing when count is 0.
    void DrawRange(int first, int count) const;

  private:
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    int count_ = 0;
};

}  // namespace lapout
