#include "tests/support/RunnerFixture.h"

#include "app/game/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"

namespace lapout::test {

namespace {

ComponentRegistry& Registered(ComponentRegistry& registry) {
    RegisterGameTypes(registry);
    return registry;
}

}  // namespace

RunnerFixture::RunnerFixture(std::uint64_t seed)
    : assets(LAPOUT_TEST_ASSETS, Registered(registry)), world(registry, assets, seed) {}

GameObject& RunnerFixture::Box(Vec3 centre, Vec3 size) {
    GameObject& o = world.CreateObject("Box");
    o.SetPosition(centre);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    Track(box);
    return o;
}

GameObject& RunnerFixture::Floor(float x0, float x1, float top) {
    constexpr float kThickness = 0.2f;
    GameObject& o =
        Box({(x0 + x1) / 2.0f, top - kThickness / 2.0f, 0.0f}, {x1 - x0, kThickness, 2.0f});
    o.SetName("Floor");
    return o;
}

GameObject& RunnerFixture::Wall(float left, float bottom, float top) {
    constexpr float kThickness = 0.2f;
    GameObject& o = Box({left + kThickness / 2.0f, (bottom + top) / 2.0f, 0.0f},
                        {kThickness, top - bottom, 2.0f});
    o.SetName("Wall");
    return o;
}

GameObject& RunnerFixture::Trigger(Vec3 centre, Vec3 size) {
    GameObject& o = Box(centre, size);
    o.SetName("Trigger");
    o.GetComponent<BoxCollider>()->isTrigger = true;
    return o;
}

Vec3 RunnerFixture::OnFloor(float x, float floorTop) {
    return {x, floorTop + kHalfHeight + PhysicsWorld::kSkin, 0.0f};
}

TestRunner RunnerFixture::AddRunner(Vec3 position, bool movingRight) {
    TestRunner r;
    r.object = &world.CreateObject("Runner");
    r.object->SetPosition(position);
    r.controller = &r.object->AddComponent<CharacterController>();
    r.controller->size = {2.0f * kHalfWidth, 2.0f * kHalfHeight, 2.0f * kHalfWidth};
    r.animator = &r.object->AddComponent<Animator>();
    r.audio = &r.object->AddComponent<AudioSource>();
    r.effects = &r.object->AddComponent<CharacterEffects>();
    r.effects->jumps = {assets.LoadClip("sounds/jump1.wav"), assets.LoadClip("sounds/jump2.wav")};
    r.effects->landing = {assets.LoadClip("sounds/land1.wav"), assets.LoadClip("sounds/land2.wav")};
    r.effects->deathExplosion = assets.LoadTemplate("templates/death_burst.json");
    r.movement = &r.object->AddComponent<CharacterMovement>();
    r.movement->moveSpeed = kMoveSpeed;
    r.movement->jumpForce = kJumpForce;
    r.movement->gravityMultiplyier = kGravityMultiplyier;
    r.movement->movingRight = movingRight;

    GameObject& body = world.CreateObject("Body");
    body.SetParent(r.object);
    body.SetLocalPosition({});
    r.body = &body.AddComponent<MeshRenderer>();
    r.body->mesh = "runner";
    r.body->material = assets.LoadMaterial("materials/runner_blue.json");

    for (Component* c : {static_cast<Component*>(r.controller), static_cast<Component*>(r.animator),
                         static_cast<Component*>(r.audio), static_cast<Component*>(r.body),
                         static_cast<Component*>(r.effects), static_cast<Component*>(r.movement)}) {
        Track(*c);
    }
    return r;
}

void RunnerFixture::Create() {
    std::vector<Component*> batch;
    batch.swap(pending_);
    world.RunCreation(batch);
}

void RunnerFixture::Step(int frames, double frameTime) {
    for (int i = 0; i < frames; ++i) world.RunFrame(frameTime);
}

bool RunnerFixture::StepUntil(const std::function<bool()>& done, int maxFrames, double frameTime) {
    for (int i = 0; i < maxFrames; ++i) {
        world.RunFrame(frameTime);
        if (done()) return true;
    }
    return false;
}

}  // namespace lapout::test
