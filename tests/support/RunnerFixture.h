#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {
class Animator;
class AudioSource;
class BoxCollider;
class CharacterController;
class CharacterEffects;
class CharacterMovement;
class MeshRenderer;
}  // namespace lapout

namespace lapout::test {

// The parts of a runner built by RunnerFixture::AddRunner.
struct TestRunner {
    GameObject* object = nullptr;
    CharacterMovement* movement = nullptr;
    CharacterEffects* effects = nullptr;
    CharacterController* controller = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    MeshRenderer* body = nullptr;  // on the child "Body"
};

// A tiny race world built in code, with every game type registered and the
// real assets folder:
//
//   TestRunner r = AddRunner(OnFloor(0.0f, 0.0f));   // facing right
//   Floor(-10.0f, 10.0f, 0.0f);
//   Wall(3.0f, 0.0f, 5.0f);
//   Create();                     // creation handlers of everything added
//   r.movement->Unfreze();
//   Step(30);                     // 30 frames of 1/60 s
//
// Course pieces span z -1..1. Runners are built like templates/runner.json
// (0.6 x 1 x 0.6 controller, a "Body" child with the runner material, two
// jump and two landing clips) with the tunables below; change a runner's
// fields between AddRunner and Create. Gravity is the scene default -9.81.
class RunnerFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kMoveSpeed = 6.0f;
    static constexpr float kJumpForce = 12.0f;
    static constexpr float kGravityMultiplyier = 0.1f;
    static constexpr float kHalfWidth = 0.3f;
    static constexpr float kHalfHeight = 0.5f;

    explicit RunnerFixture(std::uint64_t seed = 1);

    // A floor spanning x0..x1 whose top face is at `top`.
    GameObject& Floor(float x0, float x1, float top);
    // A 0.2 thick wall whose left face is at `left`, from `bottom` to `top`.
    GameObject& Wall(float left, float bottom, float top);
    // Any static box, by centre and size.
    GameObject& Box(Vec3 centre, Vec3 size);
    // A trigger volume (no component of its own yet besides its BoxCollider).
    GameObject& Trigger(Vec3 centre, Vec3 size);
    // The centre of a runner resting on a floor whose top is at `floorTop`.
    static Vec3 OnFloor(float x, float floorTop);

    TestRunner AddRunner(Vec3 position, bool movingRight = true);

    // Runs attach and creation handlers of everything added since the last call.
    void Create();
    // Keeps a component for the next Create (for objects built by hand).
    void Track(Component& component) { pending_.push_back(&component); }

    void Step(int frames = 1, double frameTime = kFrame);
    // Steps until `done` holds after a frame; false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600,
                   double frameTime = kFrame);

    ComponentRegistry registry;
    AssetLibrary assets;
    World world;

  private:
    std::vector<Component*> pending_;
};

}  // namespace lapout::test
