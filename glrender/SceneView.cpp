/*
 * Turns the world's mesh renderers into one frame of boxes. Draw builds the camera matrix, opens
 * the frame, and picks a drawing routine by each mesh's name; shadows are collected on the way and
 * drawn only after BeginTranslucent, over the finished solids. Animation is computed afresh from
 * the time passed in, so the only state kept between frames is seen_, which holds when an object
 * first appeared and when a runner last landed. Those records are dropped when the world's scene
 * load count changes.
 */
#include "glrender/SceneView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glrender/GlRenderer.h"
#include "glrender/MotionHistory.h"
#include "glrender/RunnerPose.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshRenderer.h"

namespace lapout {

namespace {

constexpr float kBurstSeconds = 1.2f;
constexpr int kBurstParticles = 24;
constexpr int kEffectPieces = 40;
const Color kDefaultColor{0.7f, 0.7f, 0.72f, 1.0f};
const Color kSky{0.55f, 0.75f, 0.95f, 1.0f};

Color ColorOf(const MeshRenderer& mesh) {
    return mesh.material != nullptr ? mesh.material->color : kDefaultColor;
}

// Moves each channel the given share of its way to 1 and keeps alpha: 0.6 with amount 0.25 becomes
// 0.7.
Color Lighter(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
            c.a};
}

Vec3 Times(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// A fixed pseudo-random number in [0, 1) per particle and channel, so a burst
// looks the same in every frame of its short life.
float Hash(int i, int channel) {
    // Unsigned arithmetic, because these products overflow and only unsigned overflow is defined
    // to wrap.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 747796405u +
                      static_cast<std::uint32_t>(channel) * 2891336453u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

// The animation controller of a runner sits on the runner's root, above the
// object that carries the figure's renderer.
const Animator* AnimatorAbove(const GameObject& object, const GameObject** carrier) {
    // The search starts at the object itself and the nearest animator wins. The carrier is set on
    // both ways out, to the object itself when there is no animator, so callers may dereference it
    // unchecked.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* a = o->GetComponent<Animator>()) {
            *carrier = o;
            return a;
        }
    }
    *carrier = &object;
    return nullptr;
}

}  // namespace

SceneView::Seen& SceneView::Remember(const GameObject& object, float time) {
    // The time is stored only on the first call for a key; later calls return the same record,
    // which is what lets a burst age.
    auto [it, inserted] = seen_.try_emplace(MotionHistory::Key(object));
    if (inserted) it->second.firstSeen = time;
    return it->second;
}

// The game's coordinates are left-handed (yaw turns clockwise seen from
// above, and a camera behind the course at -z sees +x on its right). OpenGL's
// are right-handed, so the world is mirrored in z on its way to the camera.
Mat4 SceneView::Camera(const World& world, const MotionHistory& motion, float alpha,
                       float aspect) const {
    const Mat4 projection = Mat4::Perspective(45.0f, aspect, 0.1f, 600.0f);
    const Mat4 mirror = Mat4::Scale({1.0f, 1.0f, -1.0f});
    auto look = [&](Vec3 eye, Vec3 at) {
        // Matrices apply from right to left: the world is mirrored first, so the eye and the point
        // looked at must have their z negated too. An eye at z = -14 is at +14 in the mirrored
        // space.
        return projection *
               Mat4::LookAt({eye.x, eye.y, -eye.z}, {at.x, at.y, -at.z}, {0.0f, 1.0f, 0.0f}) *
               mirror;
    };
    const FollowCamera* rig = world.FindFirst<FollowCamera>();
    if (rig == nullptr) return look({0.0f, 2.0f, -14.0f}, {0.0f, 1.0f, 0.0f});
    const GameObject* target = rig->target.Get();
    // Uses the same alpha as the meshes in Draw, so the camera and the figure it follows show the
    // same moment.
    const Vec3 focus =
        target != nullptr ? motion.Position(*target, alpha) : rig->gameObject().Position();
    return look(focus + rig->Offset(), focus);
}

void SceneView::Draw(const World& world, GlRenderer& renderer, const MotionHistory& motion,
                     float alpha, float time, int width, int height) {
    // Times noted before a scene load must not be applied to objects met after it.
    if (world.SceneLoadCount() != lastSceneLoads_) {
        lastSceneLoads_ = world.SceneLoadCount();
        seen_.clear();
    }
    const std::vector<MeshRenderer*> meshes = world.FindAll<MeshRenderer>();
    // The sky colour stays only if no background mesh exists; with several, the last one found
    // decides.
    Color clear = kSky;
    for (const MeshRenderer* m : meshes) {
        if (m->mesh == "background") clear = Lighter(ColorOf(*m), 0.1f);
    }
    // A window of height 0 would otherwise divide by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    renderer.BeginFrame(width, height, Camera(world, motion, alpha, aspect), clear);

    // Holds a bare pointer into the world, so an entry is good only within one Draw call.
    struct Shadow {
        const GameObject* runner;
        Vec3 position;
        float width;
    };
    std::vector<Shadow> shadows;
    for (const MeshRenderer* m : meshes) {
        const GameObject& object = m->gameObject();
        const Vec3 position = motion.Position(object, alpha);
        const Vec3 size = Times(m->size, object.LocalScale());
        if (m->mesh == "box") {
            renderer.DrawBox(
                Mat4::Translation(position) * Mat4::RotationY(object.Yaw()) * Mat4::Scale(size),
                ColorOf(*m));
        } else if (m->mesh == "background") {
            renderer.DrawBox(Mat4::Translation(position) * Mat4::Scale(size), ColorOf(*m), false);
        } else if (m->mesh == "runner") {
            DrawRunner(renderer, object, *m, position, time);
            const GameObject* carrier = nullptr;
            AnimatorAbove(object, &carrier);
            shadows.push_back({carrier, position, size.x});
        } else if (m->mesh == "burst") {
            DrawBurst(renderer, *m, position, time - Remember(object, time).firstSeen);
        } else if (m->mesh == "effect") {
            DrawEffect(renderer, *m, position, time);
        }
    }
    renderer.BeginTranslucent();
    for (const Shadow& s : shadows) DrawShadow(world, renderer, *s.runner, s.position, s.width);
    renderer.EndFrame();
}

// The root matrix stretches the figure first, then leans, turns and places it. Since its origin is
// at the feet, stretching and leaning leave them in place.
void SceneView::DrawRunner(GlRenderer& r, const GameObject& object, const MeshRenderer& mesh,
                           Vec3 position, float time) {
    const GameObject* carrier = nullptr;
    const Animator* animator = AnimatorAbove(object, &carrier);
    Seen& seen = Remember(object, time);
    if (animator != nullptr) {
        const float fall = animator->GetFloat("Fall speed");
        // A change in this parameter marks a landing. The stored value is a plain copy, so exact
        // comparison is enough.
        if (fall != seen.fallSpeed) {
            seen.fallSpeed = fall;
            seen.landedAt = time;
        }
    }
    // A negative landedAt means no landing has been noted yet, and -1 passes that on to the pose.
    const float sinceLanding = seen.landedAt < 0.0f ? -1.0f : time - seen.landedAt;
    const RunnerPose pose = RunnerPose::From(animator, time, sinceLanding);
    const Vec3 s = Times(mesh.size, object.LocalScale());
    const float yaw = carrier->Yaw() + pose.spin;

    // The figure is built in a frame where it faces +z, its feet at -s.y/2.
    const Mat4 root = Mat4::Translation(position + Vec3{0.0f, pose.bob - s.y * 0.5f, 0.0f}) *
                      Mat4::RotationY(yaw) * Mat4::RotationX(-pose.lean) *
                      Mat4::Scale({1.0f, pose.stretch, 1.0f});
    const Color body = ColorOf(mesh);
    const Color skin = Lighter(body, 0.25f);
    // `at` is the centre of a part's top face. The box is hung below that point before it is
    // swung, so a leg pivots at the hip rather than about its middle.
    auto part = [&](Vec3 at, Vec3 size, Color color, float swing = 0.0f) {
        r.DrawBox(root * Mat4::Translation(at) * Mat4::RotationX(swing) *
                      Mat4::Translation({0.0f, -size.y * 0.5f, 0.0f}) * Mat4::Scale(size),
                  color);
    };
    // Legs, torso and head take 0.38, 0.34 and 0.28 of the height, which add up to 1. At s.y = 2
    // they are 0.76, 0.68 and 0.56 tall; changing one share means adjusting another.
    const float legH = s.y * 0.38f;
    const float legW = s.x * 0.3f;
    part({-s.x * 0.2f, legH, 0.0f}, {legW, legH, s.z * 0.35f}, body, pose.legSwing);
    part({s.x * 0.2f, legH, 0.0f}, {legW, legH, s.z * 0.35f}, body, -pose.legSwing);
    const float torsoH = s.y * 0.34f;
    part({0.0f, legH + torsoH, 0.0f}, {s.x * 0.8f, torsoH, s.z * 0.55f}, body);
    const float head = s.y * 0.28f;
    const float headBase = legH + torsoH;
    part({0.0f, headBase + head, 0.0f}, {head * 1.1f, head, head}, skin);
    // Eyes on the face side, so the figure's facing is plain at a glance.
    const float eyeY = headBase + head * 0.62f;
    const float face = head * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        part({side * head * 0.24f, eyeY + head * 0.13f, face}, {head * 0.22f, head * 0.26f, 0.04f},
             {1, 1, 1, 1});
        // The pupil's front lies at face + 0.035 and the white's at face + 0.02, so the pupil is
        // not hidden inside it.
        part({side * head * 0.24f, eyeY + head * 0.08f, face + 0.02f},
             {head * 0.11f, head * 0.14f, 0.03f}, {0.05f, 0.05f, 0.08f, 1});
    }
}

// Each particle's place follows directly from its age, as start velocity times age less the fall
// under gravity, so nothing is stored per particle. Pieces shrink as they age: at scale 1 and age
// 0.6 the side is 0.2 * 0.5 + 0.02 = 0.12.
void SceneView::DrawBurst(GlRenderer& r, const MeshRenderer& mesh, Vec3 position, float age) {
    // An object that outlives its burst simply shows nothing more.
    if (age < 0.0f || age > kBurstSeconds) return;
    const Color color = ColorOf(mesh);
    const float scale = std::max(mesh.size.x, 0.1f);
    const float piece = 0.2f * scale * (1.0f - age / kBurstSeconds) + 0.02f;
    for (int i = 0; i < kBurstParticles; ++i) {
        const Vec3 v{(Hash(i, 0) - 0.5f) * 8.0f * scale, (2.0f + Hash(i, 1) * 5.0f) * scale,
                     (Hash(i, 2) - 0.5f) * 2.0f};
        const Vec3 p = position + v * age + Vec3{0.0f, -4.9f * age * age, 0.0f};
        r.DrawBox(Mat4::Translation(p) * Mat4::RotationY(age * 300.0f + Hash(i, 3) * 90.0f) *
                      Mat4::Scale({piece, piece, piece}),
                  color);
    }
}

void SceneView::DrawEffect(GlRenderer& r, const MeshRenderer& mesh, Vec3 position, float time) {
    const Color base = ColorOf(mesh);
    const Vec3 size = mesh.size;
    for (int i = 0; i < kEffectPieces; ++i) {
        // Steps of 137.5 degrees, the golden angle, spread the pieces around the axis without
        // lining them up in spokes; the time term turns them all by 90 degrees a second.
        const float angle = static_cast<float>(i) * 137.5f + time * 90.0f;
        const float radius = size.x * 0.5f * (0.3f + 0.7f * Hash(i, 0));
        // Pieces climb at 1 to 2 units a second and wrap to the bottom at the effect's height.
        // With height 5, speed 1.5 and offset 2, time 4 gives 8, which wraps to 3. The minimum of
        // 0.1 keeps fmod from a zero divisor, which would yield NaN.
        const float rise =
            std::fmod(time * (1.0f + Hash(i, 1)) + Hash(i, 2) * size.y, std::max(size.y, 0.1f));
        const float rad = angle * 3.14159265f / 180.0f;
        const Vec3 p = position + Vec3{radius * std::cos(rad), rise, radius * std::sin(rad) * 0.5f};
        const Color c = (i % 3 == 0) ? Lighter(base, 0.5f) : base;
        r.DrawBox(Mat4::Translation(p) * Mat4::RotationY(angle * 2.0f) *
                      Mat4::RotationX(time * 200.0f + angle) * Mat4::Scale({0.16f, 0.04f, 0.12f}),
                  c, false);
    }
}

void SceneView::DrawShadow(const World& world, GlRenderer& r, const GameObject& runner,
                           Vec3 position, float width) {
    constexpr float kReach = 12.0f;
    const Vec3 down{0.0f, -1.0f, 0.0f};
    // With no hit within reach there is no shadow, and the search below may rely on a hit at
    // kReach.
    if (!world.Raycast(position, down, kReach, &runner)) return;
    // Narrow down the distance to the ground: the ray test only says "hit or not".
    float lo = 0.0f, hi = kReach;
    // A ray of length hi hits and one of length lo is taken to miss. Ten halvings shrink the gap
    // from 12 to about 0.012.
    for (int i = 0; i < 10; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (world.Raycast(position, down, mid, &runner)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // At height 6 fade is 0.5, giving 0.9 of the width and an alpha of 0.2. The lower limit keeps
    // a faint shadow up to the full reach.
    const float fade = std::clamp(1.0f - hi / kReach, 0.2f, 1.0f);
    const float w = width * (0.6f + 0.6f * fade);
    // The slab's top lies 0.02 above the distance found, more than the search's error, so it stays
    // above the ground.
    r.DrawBox(Mat4::Translation(position + Vec3{0.0f, -hi + 0.015f, 0.0f}) *
                  Mat4::Scale({w * 1.3f, 0.01f, w}),
              {0.0f, 0.0f, 0.0f, 0.4f * fade}, false);
}

}  // namespace lapout
