/*
 * Checks the generated meshes as flat lists of floats, three vertices to a triangle. At picks a
 * position or normal out of a vertex, and Cross and Dot compare the winding of each triangle with
 * its normals. The capsule's extent is checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Math.h"
#include "view/Shapes.h"

namespace lapout {
namespace {

// Offset 0 reads the position and offset 3 the normal.
Vec3 At(const std::vector<float>& v, std::size_t vertex, std::size_t offset) {
    const std::size_t i = vertex * Shapes::kFloatsPerVertex + offset;
    return {v[i], v[i + 1], v[i + 2]};
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The renderer culls back faces, so a triangle wound the wrong way is a hole.
TEST(Shapes, EveryTriangleFacesOutward) {
    struct Case {
        const char* name;
        std::vector<float> vertices;
    };
    const Case cases[] = {
        {"cube", Shapes::Cube()},
        {"sphere", Shapes::Sphere(16, 10)},
        {"capsule", Shapes::Capsule(0.06f, 0.2f, 10, 6)},
        {"floor quad", Shapes::FloorQuad()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.vertices.size() % (3 * Shapes::kFloatsPerVertex), 0u);
        const std::size_t count = c.vertices.size() / Shapes::kFloatsPerVertex;
        int wrong = 0;
        for (std::size_t t = 0; t < count; t += 3) {
            const Vec3 a = At(c.vertices, t, 0), b = At(c.vertices, t + 1, 0),
                       d = At(c.vertices, t + 2, 0);
            // Counter-clockwise corners give a face vector pointing at the viewer: edges (0, 0, 1)
            // and (1, 0, 0) give (0, 1, 0), straight up.
            const Vec3 face = Cross(b - a, d - a);
            if (Dot(face, face) < 1e-12f) continue;  // a sliver at a pole
            const Vec3 normal =
                At(c.vertices, t, 3) + At(c.vertices, t + 1, 3) + At(c.vertices, t + 2, 3);
            // Only the sign matters, so neither vector is normalised; a zero normal also counts as
            // wrong.
            if (Dot(face, normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Shapes, ACapsuleHangsFromItsTopJoint) {
    const std::vector<float> v = Shapes::Capsule(0.05f, 0.2f, 10, 6);
    float top = -1e9f, bottom = 1e9f;
    for (std::size_t i = 0; i < v.size() / Shapes::kFloatsPerVertex; ++i) {
        top = std::max(top, At(v, i, 0).y);
        bottom = std::min(bottom, At(v, i, 0).y);
    }
    // The joint is at y = 0: the cap reaches one radius above it, and the lower end is 0.2 + 0.05
    // below.
    EXPECT_NEAR(top, 0.05f, 1e-5f);
    EXPECT_NEAR(bottom, -0.25f, 1e-5f);
}

}  // namespace
}  // namespace lapout
