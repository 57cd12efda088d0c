#pragma once

#include "platform/core/Math.h"

namespace lapout {

// Angles in this layer are given in degrees, as the scene files give them.
inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A column-major 4x4 matrix, the layout OpenGL reads.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    // Turns about +y by `degrees` the way GameObject::Facing reads a yaw:
    // 0 faces +z, 90 faces +x.
    static Mat4 RotationY(float degrees);
    static Mat4 RotationX(float degrees);
    static Mat4 RotationZ(float degrees);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace lapout
