#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace lapout::test {

// A tiny course built in code: every helper adds one box in a line, with
// thin (0.2) walls and floors like the game's course pieces. Runners are
// 0.5 wide, 1 tall and 0.5 deep, centred at z = 0 like the course.
class PhysicsCourseFixture : public ::testing::Test {
  protected:
    static constexpr float kThin = 0.2f;
    static constexpr float kSkin = PhysicsWorld::kSkin;
    static constexpr Vec3 kRunnerSize{0.5f, 1.0f, 0.5f};
    static constexpr float kHalfWidth = 0.25f;
    static constexpr float kHalfHeight = 0.5f;

    // Floor spanning x0..x1 whose top face is at `top`.
    BodyId Floor(float x0, float x1, float top, float thickness = kThin) {
        return world.AddCollider({{x0, top - thickness, -1.0f}, {x1, top, 1.0f}}, NextOwner());
    }
    // Ceiling spanning x0..x1 whose bottom face is at `bottom`.
    BodyId Ceiling(float x0, float x1, float bottom) {
        return world.AddCollider({{x0, bottom, -1.0f}, {x1, bottom + kThin, 1.0f}}, NextOwner());
    }
    // Wall whose left face is at `left`, from y0 to y1.
    BodyId Wall(float left, float y0, float y1, float thickness = kThin) {
        return world.AddCollider({{left, y0, -1.0f}, {left + thickness, y1, 1.0f}}, NextOwner());
    }
    BodyId Trigger(float x0, float x1, float y0, float y1) {
        return world.AddTrigger({{x0, y0, -1.0f}, {x1, y1, 1.0f}}, NextOwner());
    }
    BodyId Runner(float x, float y) {
        return world.AddCharacter({x, y, 0.0f}, kRunnerSize, NextOwner());
    }
    // A runner standing on a floor whose top is at `floorTop`, settled there.
    BodyId RunnerOn(float x, float floorTop) {
        BodyId id = Runner(x, floorTop + kHalfHeight + 0.25f);
        world.MoveCharacter(id, {0.0f, -1.0f, 0.0f});
        return id;
    }

    // Moves by velocity * dt for `frames` frames; returns the last result.
    MoveResult Run(BodyId id, Vec3 velocity, float dt, int frames) {
        MoveResult last;
        for (int i = 0; i < frames; ++i) last = world.MoveCharacter(id, velocity * dt);
        return last;
    }

    float Bottom(BodyId id) const { return world.CharacterPosition(id).y - kHalfHeight; }
    float Top(BodyId id) const { return world.CharacterPosition(id).y + kHalfHeight; }
    float Left(BodyId id) const { return world.CharacterPosition(id).x - kHalfWidth; }
    float Right(BodyId id) const { return world.CharacterPosition(id).x + kHalfWidth; }

    std::vector<TriggerEntry> Collect() {
        std::vector<TriggerEntry> entries;
        world.CollectTriggerEntries(entries);
        return entries;
    }

    std::uint64_t NextOwner() { return ++lastOwner; }

    PhysicsWorld world;
    std::uint64_t lastOwner = 100;
};

}  // namespace lapout::test
