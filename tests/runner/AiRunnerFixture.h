#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/AICharacterController.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"
#include "runner/JumpTrigger.h"
#include "support/TestWorld.h"

namespace lapout::test {

// A small course built in code: floors, trigger volumes that carry a
// JumpTrigger, human and computer runners, and a way to foresee the world's
// next draws. The trace is recorded.
class AiRunnerFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kMoveSpeed = 6.0f;
    static constexpr float kHalfHeight = 0.5f;

    struct Runner {
        GameObject* object = nullptr;
        CharacterMovement* movement = nullptr;
        AICharacterController* ai = nullptr;  // nullptr for the human runner
    };

    GameObject& Floor(float x0, float x1, float top) {
        GameObject& o = world().CreateObject("Floor");
        o.SetPosition({(x0 + x1) / 2.0f, top - 0.1f, 0.0f});
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {x1 - x0, 0.2f, 2.0f};
        pending_.push_back(&box);
        return o;
    }

    static Vec3 OnFloor(float x, float floorTop) {
        return {x, floorTop + kHalfHeight + PhysicsWorld::kSkin, 0.0f};
    }

    // A runner built like templates/runner.json, without sounds.
    Runner AddRunner(Vec3 position, const std::string& name = "Runner", bool computer = true) {
        Runner r;
        r.object = &world().CreateObject(name);
        r.object->SetPosition(position);
        auto& controller = r.object->AddComponent<CharacterController>();
        controller.size = {0.6f, 2.0f * kHalfHeight, 0.6f};
        Component* parts[] = {&controller, &r.object->AddComponent<Animator>(),
                              &r.object->AddComponent<AudioSource>(),
                              &r.object->AddComponent<CharacterEffects>()};
        pending_.insert(pending_.end(), std::begin(parts), std::end(parts));
        r.movement = &r.object->AddComponent<CharacterMovement>();
        r.movement->moveSpeed = kMoveSpeed;
        r.movement->jumpForce = 12.0f;
        r.movement->gravityMultiplyier = 0.1f;
        pending_.push_back(r.movement);
        if (computer) {
            r.ai = &r.object->AddComponent<AICharacterController>();
            pending_.push_back(r.ai);
        }
        return r;
    }

    // A trigger volume with the given tag and a JumpTrigger, out of the
    // runners' way unless placed on it.
    BoxCollider& TaggedVolume(const std::string& tag, std::int32_t probability,
                              Vec3 centre = {0.0f, 50.0f, 0.0f}) {
        GameObject& o = world().CreateObject(tag + " volume");
        o.SetPosition(centre);
        o.SetTag(tag);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {0.5f, 3.0f, 2.0f};
        box.isTrigger = true;
        auto& trigger = o.AddComponent<JumpTrigger>();
        trigger.probability = probability;
        pending_.push_back(&box);
        pending_.push_back(&trigger);
        return box;
    }

    // Runs attach and creation handlers of everything added since the last call.
    void Create() {
        std::vector<Component*> batch;
        batch.swap(pending_);
        world().RunCreation(batch);
    }

    void Step(int frames) { tw.Frames(frames); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            world().RunFrame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    // A copy of the world's generator: it yields the draws the world will
    // make next, so a test can tell what a roll will be before it happens.
    Random Foresee() { return world().random(); }

    // True when the world's generator is exactly where `copy` is.
    bool InStep(Random copy) {
        constexpr std::int32_t kWide = 1 << 30;
        return copy.Range(0, kWide) == world().random().Range(0, kWide);
    }

    // A computer runner on a floor that has spent one of its two jumps, so
    // that a refill shows.
    Runner RunnerWithOneJumpLeft() {
        Floor(-20.0f, 20.0f, 0.0f);
        Runner r = AddRunner(OnFloor(0.0f, 0.0f));
        Create();
        r.movement->Unfreze();
        Step(2);
        r.movement->Jump();
        Step(1);
        return r;
    }

    World& world() { return tw.world(); }

    TestWorld tw;

  private:
    std::vector<Component*> pending_;
};

}  // namespace lapout::test
