#include "view/Shapes.h"

#include <cmath>

#include "platform/core/Math.h"
#include "view/Mat4.h"

namespace lapout {

namespace {

constexpr float kPi = 3.14159265358979f;

void Push(std::vector<float>& out, Vec3 p, Vec3 n) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 0.0f});
}

// A sphere of `radius` whose upper half is shifted by `upper` and lower half
// by `lower` along y. Equal shifts give a sphere; apart, a capsule.
std::vector<float> StretchedSphere(float radius, float upper, float lower, int segments,
                                   int rings) {
    // Latitudes from the top; the equator appears twice when the halves part,
    // once per half, so the cylinder between them is made of whole quads.
    struct Ring {
        float y;       // of the unit direction
        float r;       // radius of the ring on the unit sphere
        float offset;  // shift along y
    };
    std::vector<Ring> lat;
    const int half = rings / 2;
    for (int i = 0; i <= half; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
        lat.push_back({std::cos(a), std::sin(a), upper});
    }
    for (int i = 0; i <= half; ++i) {
        const float a = kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
        lat.push_back({std::cos(a), std::sin(a), lower});
    }
    auto vertex = [&](const Ring& ring, int s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 d{ring.r * std::cos(a), ring.y, ring.r * std::sin(a)};
        return std::pair<Vec3, Vec3>{Vec3{d.x * radius, d.y * radius + ring.offset, d.z * radius},
                                     d};
    };
    std::vector<float> out;
    for (std::size_t i = 0; i + 1 < lat.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const auto a = vertex(lat[i], s);
            const auto b = vertex(lat[i], s + 1);
            const auto c = vertex(lat[i + 1], s + 1);
            const auto d = vertex(lat[i + 1], s);
            // Counter-clockwise seen from outside.
            Push(out, a.first, a.second);
            Push(out, b.first, b.second);
            Push(out, c.first, c.second);
            Push(out, a.first, a.second);
            Push(out, c.first, c.second);
            Push(out, d.first, d.second);
        }
    }
    return out;
}

}  // namespace

std::vector<float> Shapes::Cube() {
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> out;
    for (const Face& f : faces) {
        for (const auto& c : corners) Push(out, 0.5f * (f.n + c[0] * f.u + c[1] * f.v), f.n);
    }
    return out;
}

std::vector<float> Shapes::Sphere(int segments, int rings) {
    return StretchedSphere(1.0f, 0.0f, 0.0f, segments, rings);
}

std::vector<float> Shapes::Capsule(float radius, float length, int segments, int rings) {
    return StretchedSphere(radius, 0.0f, -length, segments, rings);
}

void Shapes::Append(std::vector<float>& out, const std::vector<float>& shape, const Mat4& t,
                    int part) {
    const float* m = t.m;
    for (std::size_t i = 0; i + kFloatsPerVertex <= shape.size(); i += kFloatsPerVertex) {
        const float x = shape[i], y = shape[i + 1], z = shape[i + 2];
        const float nx = shape[i + 3], ny = shape[i + 4], nz = shape[i + 5];
        const Vec3 p{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                     m[2] * x + m[6] * y + m[10] * z + m[14]};
        // Scales here are close to uniform, so the matrix turns normals well
        // enough once they are made unit again.
        Vec3 n{m[0] * nx + m[4] * ny + m[8] * nz, m[1] * nx + m[5] * ny + m[9] * nz,
               m[2] * nx + m[6] * ny + m[10] * nz};
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len > 0.0f) n = n * (1.0f / len);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, static_cast<float>(part)});
    }
}

std::vector<float> Shapes::FloorQuad() {
    std::vector<float> out;
    const Vec3 up{0, 1, 0};
    Push(out, {-1, 0, -1}, up);
    Push(out, {-1, 0, 1}, up);
    Push(out, {1, 0, 1}, up);
    Push(out, {-1, 0, -1}, up);
    Push(out, {1, 0, 1}, up);
    Push(out, {1, 0, -1}, up);
    return out;
}

}  // namespace lapout
