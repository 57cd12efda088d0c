#include "glrender/FigureRenderer.h"

#include <algorithm>
#include <cmath>

#include "glrender/FrameScene.h"
#include "glrender/LitShader.h"
#include "glrender/Shapes.h"

namespace lapout {

namespace {

// The figure's build, in units of its height, feet at 0, facing +z.
constexpr float kHipHeight = 0.44f;
constexpr float kHipApart = 0.075f;
constexpr float kThigh = 0.2f;
constexpr float kShin = 0.2f;
constexpr float kTorso = 0.16f;  // between the centres of the torso's rounded ends
constexpr float kTorsoRadius = 0.12f;
constexpr float kShoulderHeight = 0.70f;
constexpr float kShoulderApart = 0.165f;
constexpr float kUpperArm = 0.15f;
constexpr float kForearm = 0.14f;
constexpr float kHeadHeight = 0.86f;
constexpr float kHeadRadius = 0.14f;

Color Mix(Color c, Color to, float t) {
    return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t, c.a};
}

Mat4 Uniform(float s) {
    return Mat4::Scale({s, s, s});
}

}  // namespace

bool FigureRenderer::Init(std::string&) {
    sphere_.Upload(Shapes::Sphere(16, 10));
    torso_.Upload(Shapes::Capsule(kTorsoRadius, kTorso, 16, 10));
    thigh_.Upload(Shapes::Capsule(0.06f, kThigh, 10, 6));
    shin_.Upload(Shapes::Capsule(0.052f, kShin, 10, 6));
    upperArm_.Upload(Shapes::Capsule(0.045f, kUpperArm, 10, 6));
    forearm_.Upload(Shapes::Capsule(0.04f, kForearm, 10, 6));
    return true;
}

void FigureRenderer::Draw(const LitShader& shader, const FigureDraw& f) const {
    const FigurePose& p = f.pose;
    const float height = f.size.y;
    const Vec3 feet = f.position - Vec3{0.0f, 0.5f * f.size.y, 0.0f};
    const float squash = std::clamp(p.squash, 0.5f, 1.5f);
    const float wide = 1.0f / std::sqrt(squash);  // keeps the volume when squashed
    const Mat4 root = Mat4::Translation(feet) * Mat4::RotationY(f.yawDegrees + p.turn) *
                      Mat4::Translation({0.0f, 0.5f * height, 0.0f}) * Mat4::RotationX(p.flip) *
                      Mat4::Translation({0.0f, -0.5f * height, 0.0f}) *
                      Mat4::Scale({wide * height, squash * height, wide * height}) *
                      Mat4::Translation({0.0f, p.bob, 0.0f});

    const float alpha = std::clamp(f.alpha, 0.0f, 1.0f);
    Color body = f.color;
    body.a = alpha;
    const Color head = Mix(body, {1, 1, 1, alpha}, 0.28f);
    const Color ends = Mix(body, {0, 0, 0, alpha}, 0.38f);
    const Surface surface{{}, 1.0f, f.isPlayer ? 0.55f : 0.35f, 0.0f};
    auto draw = [&](const Mesh& mesh, const Mat4& model, Color c) {
        shader.Draw(mesh, model, c, surface);
    };

    // Legs hang from the hips; a positive swing brings the thigh forward and
    // a bend folds the shin back.
    auto leg = [&](float side, float swing, float bend) {
        const Mat4 hip = root * Mat4::Translation({side * kHipApart, kHipHeight, 0.0f}) *
                         Mat4::RotationX(-swing);
        draw(thigh_, hip, body);
        const Mat4 knee = hip * Mat4::Translation({0.0f, -kThigh, 0.0f}) * Mat4::RotationX(bend);
        draw(shin_, knee, body);
        const Mat4 ankle = knee * Mat4::Translation({0.0f, -kShin - 0.02f, 0.035f}) *
                           Mat4::RotationX(-bend * 0.3f);
        draw(sphere_, ankle * Mat4::Scale({0.055f, 0.045f, 0.09f}), ends);
    };
    leg(-1.0f, p.hipLeft, p.kneeLeft);
    leg(1.0f, p.hipRight, p.kneeRight);

    // The torso and head lean about the hips.
    const Mat4 waist = root * Mat4::Translation({0.0f, kHipHeight, 0.0f}) * Mat4::RotationX(p.lean);
    draw(torso_,
         waist * Mat4::Translation({0.0f, kTorso + kTorsoRadius * 0.9f, 0.0f}) *
             Mat4::Scale({1.15f, 1.0f, 0.78f}),
         body);
    const float shoulderUp = kShoulderHeight - kHipHeight;
    const Mat4 neck = waist * Mat4::Translation({0.0f, kHeadHeight - kHipHeight, 0.0f}) *
                      Mat4::RotationX(p.headTilt);
    draw(sphere_, neck * Uniform(kHeadRadius), head);
    // A cap over the top of the head: white for the player, a darker shade
    // of the skin for everyone else.
    const Color cap = f.isPlayer ? Color{0.97f, 0.97f, 0.97f, alpha} : ends;
    draw(sphere_,
         neck * Mat4::Translation({0.0f, 0.045f, -0.012f}) * Mat4::RotationX(-12.0f) *
             Mat4::Scale({kHeadRadius * 1.06f, kHeadRadius * 0.72f, kHeadRadius * 1.06f}),
         cap);
    for (const float side : {-1.0f, 1.0f}) {
        const Mat4 eye = neck * Mat4::Translation({side * 0.052f, 0.012f, kHeadRadius * 0.86f});
        draw(sphere_, eye * Uniform(0.036f), {1.0f, 1.0f, 1.0f, alpha});
        draw(sphere_, eye * Mat4::Translation({0.0f, -0.004f, 0.022f}) * Uniform(0.02f),
             {0.06f, 0.06f, 0.1f, alpha});
    }

    // Arms hang from the shoulders, spread sideways by `armSpread`.
    auto arm = [&](float side, float swing, float bend) {
        const Mat4 shoulder = waist * Mat4::Translation({side * kShoulderApart, shoulderUp, 0.0f}) *
                              Mat4::RotationZ(side * p.armSpread) * Mat4::RotationX(-swing);
        draw(upperArm_, shoulder, body);
        const Mat4 elbow =
            shoulder * Mat4::Translation({0.0f, -kUpperArm, 0.0f}) * Mat4::RotationX(-bend);
        draw(forearm_, elbow, body);
        draw(sphere_, elbow * Mat4::Translation({0.0f, -kForearm - 0.01f, 0.0f}) * Uniform(0.05f),
             ends);
    };
    arm(-1.0f, p.shoulderLeft, p.elbowLeft);
    arm(1.0f, p.shoulderRight, p.elbowRight);
}

}  // namespace lapout
