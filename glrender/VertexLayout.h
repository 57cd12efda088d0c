#pragma once

#include <initializer_list>

namespace lapout {

// How the bound vertex array reads interleaved float vertices: one attribute
// per entry of `sizes`, numbered from 0 in order, each that many floats, one
// after another in every vertex. Needs the vertex array and its buffer bound.
class VertexLayout {
  public:
    static void Floats(std::initializer_list<int> sizes);
};

}  // namespace lapout
