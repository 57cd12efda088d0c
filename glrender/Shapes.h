#pragma once

#include <vector>

namespace lapout {

// Triangle lists built in code, as interleaved position (3 floats) and normal
// (3 floats) per vertex: the shapes figures, props and the course are made of.
class Shapes {
  public:
    static constexpr int kFloatsPerVertex = 6;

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
};

}  // namespace lapout
