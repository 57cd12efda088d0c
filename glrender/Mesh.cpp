/*
 * Keeps one vertex array and one buffer of triangles: Upload fills them and sets count_, and Draw
 * passes that whole count to DrawRange.
 */
#include "glrender/Mesh.h"

#include "glrender/Gl.h"
#include "glrender/VertexLayout.h"
#include "view/Shapes.h"

namespace lapout {

Mesh::~Mesh() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void Mesh::Upload(const std::vector<float>& vertices) {
    // Made once; a later upload reuses both names and replaces the buffer's contents.
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    VertexLayout::Floats({3, 3, 1});  // position, normal, part
    static_assert(Shapes::kFloatsPerVertex == 3 + 3 + 1);
    glBindVertexArray(0);
    // 21 floats at 7 a vertex give 3 vertices, one triangle.
    count_ = static_cast<int>(vertices.size() / Shapes::kFloatsPerVertex);
}

void Mesh::Draw() const {
    DrawRange(0, count_);
}

void Mesh::DrawRange(int first, int count) const {
    if (count <= 0) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, first, count);
}

}  // namespace lapout
