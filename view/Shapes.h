#pragma once

#include <vector>

namespace lapout {

struct Mat4;

// Triangle lists built in code, as interleaved position (3 floats), normal
// (3 floats) and part (1 float) per vertex: the shapes figures, props and the
// course are made of. The part says which of a draw's transforms and colours
// the vertex takes, so a whole figure of many parts is one draw.
class Shapes {
  public:
    static constexpr int kFloatsPerVertex = 7;

    // A cube of side 1 centred on the origin, flat faces.
    static std::vector<float> Cube();
    // A sphere of radius 1 centred on the origin.
    static std::vector<float> Sphere(int segments, int rings);
    // A capsule along y: two half spheres of `radius` whose centres lie at
    // y = 0 and y = -length, joined by a cylinder. Hangs from its top joint,
    // so a limb is placed by its shoulder or hip.
    static std::vector<float> Capsule(float radius, float length, int segments, int rings);
    // A square of side 2 in the x-z plane facing +y, centred on the origin.
    static std::vector<float> FloorQuad();

    // Appends `shape` moved by `transform` (normals turned with it) as `part`.
    static void Append(std::vector<float>& out, const std::vector<float>& shape,
                       const Mat4& transform, int part);
};

}  // namespace lapout
