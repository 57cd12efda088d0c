/*
 * Turns a list of attribute sizes into OpenGL vertex attribute pointers, with the stride and
 * offsets counted in bytes.
 */
#include "glrender/VertexLayout.h"

#include <cstdint>

#include "glrender/Gl.h"

namespace lapout {

void VertexLayout::Floats(std::initializer_list<int> sizes) {
    int floats = 0;
    for (const int size : sizes) floats += size;
    // Sizes {3, 3, 2} make 8 floats, so a stride of 32 bytes and offsets 0, 12 and 24.
    const auto stride = static_cast<GLsizei>(floats * static_cast<int>(sizeof(float)));
    GLuint index = 0;
    std::uintptr_t offset = 0;
    for (const int size : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<std::uintptr_t>(size) * sizeof(float);
        ++index;
    }
}

}  // namespace lapout
