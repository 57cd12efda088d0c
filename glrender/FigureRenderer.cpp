#include "glrender/FigureRenderer.h"

#include <algorithm>
#include <cmath>

#include "glrender/LitShader.h"
#include "view/FrameScene.h"
#include "view/Shapes.h"

namespace lapout {

namespace {

// The figure's build, in units of its height, feet at 0, facing +z.
constexpr float kHipHeight = 0.44f;
constexpr float kHipApart = 0.075f;
constexpr float kThigh = 0.2f;
constexpr float kShin = 0.2f;
constexpr float kTorsoLength = 0.16f;  // between the centres of the torso's rounded ends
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

// How finely the figure's round parts are cut: segments around, rings from
// pole to pole (each cap of a capsule has half of them).
struct Facets {
    int head[2], small[2], limb[2], torso[2];
};

// A runner is about 80 pixels tall at 720p: the head needs the most facets,
// hands, feet and eyes the fewest.
constexpr Facets kDetailed{{14, 8}, {8, 4}, {8, 4}, {12, 6}};
// At half that height the facets are a pixel or two across. Software GL pays
// for every triangle it sets up: with the detailed figure, the six runners of
// level 1 cost about 1 ms of processor time a frame there (640x360 under
// llvmpipe), with this one next to nothing.
constexpr Facets kCoarse{{8, 5}, {6, 3}, {6, 2}, {8, 3}};

std::vector<float> BuildFigure(const Facets& f) {
    const std::vector<float> head = Shapes::Sphere(f.head[0], f.head[1]);
    const std::vector<float> small = Shapes::Sphere(f.small[0], f.small[1]);
    std::vector<float> v;
    auto add = [&](const std::vector<float>& shape, const Mat4& at, int part) {
        Shapes::Append(v, shape, at, part);
    };
    auto limb = [&](float radius, float length) {
        return Shapes::Capsule(radius, length, f.limb[0], f.limb[1]);
    };
    const Mat4 none = Mat4::Identity();
    const std::vector<float> thigh = limb(0.06f, kThigh);
    const std::vector<float> shin = limb(0.052f, kShin);
    const Mat4 foot = Mat4::Scale({0.055f, 0.045f, 0.09f});
    add(thigh, none, FigureRenderer::kThighLeft);
    add(shin, none, FigureRenderer::kShinLeft);
    add(small, foot, FigureRenderer::kFootLeft);
    add(thigh, none, FigureRenderer::kThighRight);
    add(shin, none, FigureRenderer::kShinRight);
    add(small, foot, FigureRenderer::kFootRight);
    add(Shapes::Capsule(kTorsoRadius, kTorsoLength, f.torso[0], f.torso[1]),
        Mat4::Translation({0.0f, kTorsoLength + kTorsoRadius * 0.9f, 0.0f}) *
            Mat4::Scale({1.15f, 1.0f, 0.78f}),
        FigureRenderer::kTorso);
    add(head, Uniform(kHeadRadius), FigureRenderer::kHead);
    add(head,
        Mat4::Translation({0.0f, 0.045f, -0.012f}) * Mat4::RotationX(-12.0f) *
            Mat4::Scale({kHeadRadius * 1.06f, kHeadRadius * 0.72f, kHeadRadius * 1.06f}),
        FigureRenderer::kCap);
    const Mat4 pupil = Mat4::Translation({0.0f, -0.004f, 0.022f}) * Uniform(0.02f);
    add(small, Uniform(0.036f), FigureRenderer::kEyeLeft);
    add(small, pupil, FigureRenderer::kPupilLeft);
    add(small, Uniform(0.036f), FigureRenderer::kEyeRight);
    add(small, pupil, FigureRenderer::kPupilRight);
    const std::vector<float> upper = limb(0.045f, kUpperArm);
    const std::vector<float> fore = limb(0.04f, kForearm);
    const Mat4 hand = Mat4::Translation({0.0f, -kForearm - 0.01f, 0.0f}) * Uniform(0.05f);
    add(upper, none, FigureRenderer::kUpperArmLeft);
    add(fore, none, FigureRenderer::kForearmLeft);
    add(small, hand, FigureRenderer::kHandLeft);
    add(upper, none, FigureRenderer::kUpperArmRight);
    add(fore, none, FigureRenderer::kForearmRight);
    add(small, hand, FigureRenderer::kHandRight);
    return v;
}

}  // namespace

bool FigureRenderer::Init(std::string&) {
    detailed_.Upload(BuildFigure(kDetailed));
    coarse_.Upload(BuildFigure(kCoarse));
    return true;
}

void FigureRenderer::Draw(const LitShader& shader, const FigureDraw& f, float pixelsTall) const {
    static_assert(kPartCount <= LitShader::kMaxParts);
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
    // A cap over the top of the head: white for the player, a darker shade
    // of the skin for everyone else.
    const Color cap = f.isPlayer ? Color{0.97f, 0.97f, 0.97f, alpha} : ends;
    const Color white{1.0f, 1.0f, 1.0f, alpha};
    const Color pupil{0.06f, 0.06f, 0.1f, alpha};

    Mat4 at[kPartCount];
    Color color[kPartCount];
    auto set = [&](int part, const Mat4& m, Color c) {
        at[part] = m;
        color[part] = c;
    };
    // Legs hang from the hips; a positive swing brings the thigh forward and
    // a bend folds the shin back.
    auto leg = [&](float side, float swing, float bend, int thigh) {
        const Mat4 hip = root * Mat4::Translation({side * kHipApart, kHipHeight, 0.0f}) *
                         Mat4::RotationX(-swing);
        const Mat4 knee = hip * Mat4::Translation({0.0f, -kThigh, 0.0f}) * Mat4::RotationX(bend);
        const Mat4 ankle = knee * Mat4::Translation({0.0f, -kShin - 0.02f, 0.035f}) *
                           Mat4::RotationX(-bend * 0.3f);
        set(thigh, hip, body);
        set(thigh + 1, knee, body);
        set(thigh + 2, ankle, ends);
    };
    leg(-1.0f, p.hipLeft, p.kneeLeft, kThighLeft);
    leg(1.0f, p.hipRight, p.kneeRight, kThighRight);

    // The torso and head lean about the hips.
    const Mat4 waist = root * Mat4::Translation({0.0f, kHipHeight, 0.0f}) * Mat4::RotationX(p.lean);
    set(kTorso, waist, body);
    const Mat4 neck = waist * Mat4::Translation({0.0f, kHeadHeight - kHipHeight, 0.0f}) *
                      Mat4::RotationX(p.headTilt);
    set(kHead, neck, head);
    set(kCap, neck, cap);
    for (const float side : {-1.0f, 1.0f}) {
        const Mat4 eye = neck * Mat4::Translation({side * 0.052f, 0.012f, kHeadRadius * 0.86f});
        const int part = side < 0.0f ? kEyeLeft : kEyeRight;
        set(part, eye, white);
        set(part + 1, eye, pupil);
    }

    // Arms hang from the shoulders, spread sideways by `armSpread`.
    const float shoulderUp = kShoulderHeight - kHipHeight;
    auto arm = [&](float side, float swing, float bend, int upper) {
        const Mat4 shoulder = waist * Mat4::Translation({side * kShoulderApart, shoulderUp, 0.0f}) *
                              Mat4::RotationZ(side * p.armSpread) * Mat4::RotationX(-swing);
        const Mat4 elbow =
            shoulder * Mat4::Translation({0.0f, -kUpperArm, 0.0f}) * Mat4::RotationX(-bend);
        set(upper, shoulder, body);
        set(upper + 1, elbow, body);
        set(upper + 2, elbow, ends);
    };
    arm(-1.0f, p.shoulderLeft, p.elbowLeft, kUpperArmLeft);
    arm(1.0f, p.shoulderRight, p.elbowRight, kUpperArmRight);

    const Mesh& mesh = pixelsTall < kDetailPixels ? coarse_ : detailed_;
    shader.DrawParts(mesh, at, color, kPartCount, {{}, 1.0f, f.isPlayer ? 0.55f : 0.35f, 0.0f});
}

}  // namespace lapout
