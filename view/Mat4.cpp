/*
 * Builds the transforms for placing objects and for the camera, and multiplies them. Element (row,
 * column) sits at m[column * 4 + row] and vectors are columns, so in a product a * b the transform
 * b acts first. A new Mat4 is the identity, so the builders write only the elements that differ.
 */
#include "view/Mat4.h"

#include <cmath>

namespace lapout {

namespace {

Vec3 Normalized(Vec3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return len > 0.0f ? v * (1.0f / len) : v;
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A turn by `degrees` in the plane of axes `from` and `to` (0 x, 1 y, 2 z),
// `from` toward `to`; the matrix is column-major.
Mat4 Rotation(float degrees, int from, int to) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    Mat4 r;
    // Column `from` holds where that axis ends up. RotationY(90) passes 2 and 0, so m[8] becomes 1
    // and +z lands on +x.
    r.m[from * 4 + from] = c;
    r.m[from * 4 + to] = s;
    r.m[to * 4 + from] = -s;
    r.m[to * 4 + to] = c;
    return r;
}

}  // namespace

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::RotationY(float degrees) {
    return Rotation(degrees, 2, 0);
}

Mat4 Mat4::RotationX(float degrees) {
    return Rotation(degrees, 1, 2);
}

Mat4 Mat4::RotationZ(float degrees) {
    return Rotation(degrees, 0, 1);
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // A field of view of 90 degrees gives a factor of 1. The planes must differ, since nearZ -
    // farZ is a divisor below.
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    // Puts -z into w, so the later division by w shrinks distant things. With planes at 1 and 3, z
    // = -1 comes out at depth -1 and z = -3 at 1.
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = Normalized(target - eye);
    const Vec3 s = Normalized(Cross(f, up));
    // s and f are perpendicular unit vectors, so u needs no normalizing. This requires an `up`
    // that isn't parallel to the view direction, or s and u become zero.
    const Vec3 u = Cross(s, f);
    Mat4 r;
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = -f.x;
    r.m[6] = -f.y;
    r.m[10] = -f.z;
    r.m[12] = -Dot(s, eye);
    r.m[13] = -Dot(u, eye);
    r.m[14] = Dot(f, eye);
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace lapout
