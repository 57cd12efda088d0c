// Cost of one runner's physics per frame (wall ray, move, trigger collection)
// on generated courses of different sizes. The runners' surroundings are the
// same on every course; only the number of boxes far away changes, and that
// must not change the cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using lapout::BodyId;
using lapout::PhysicsWorld;
using lapout::TriggerEntry;
using lapout::Vec3;

constexpr int kColumnsPerRow = 200;
constexpr float kColumnWidth = 2.5f;
constexpr float kRowHeight = 6.0f;
constexpr int kRunners = 16;
constexpr float kDt = 1.0f / 60.0f;

// Rows of floor pieces (with seams), a trigger over every fourth piece and a
// wall before every sixteenth (so each row starts with one), filled row by row until `boxes` boxes
// exist.
void BuildCourse(PhysicsWorld& world, int boxes) {
    int made = 0;
    std::uint64_t owner = 0;
    for (int row = 0; made < boxes; ++row) {
        const float top = static_cast<float>(row) * kRowHeight;
        for (int col = 0; col < kColumnsPerRow && made < boxes; ++col) {
            const float x = static_cast<float>(col) * kColumnWidth;
            world.AddCollider({{x, top - 0.2f, -1.0f}, {x + kColumnWidth, top, 1.0f}}, ++owner);
            ++made;
            if (col % 4 == 0 && made < boxes) {
                world.AddTrigger({{x + 1.0f, top, -1.0f}, {x + 1.5f, top + 2.0f, 1.0f}}, ++owner);
                ++made;
            }
            if (col % 16 == 0 && made < boxes) {
                world.AddCollider({{x - 0.2f, top, -1.0f}, {x, top + 3.0f, 1.0f}}, ++owner);
                ++made;
            }
        }
    }
}

struct Runner {
    BodyId id;
    float facing = 1.0f;
    float vy = 0.0f;
};

void BM_RunnerPhysicsFrame(benchmark::State& state) {
    PhysicsWorld world;
    BuildCourse(world, static_cast<int>(state.range(0)));
    std::vector<Runner> runners;
    for (int i = 0; i < kRunners; ++i) {
        const float x = 1.0f + static_cast<float>(i) * kColumnWidth;
        runners.push_back({world.AddCharacter({x, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f},
                                              1000000u + static_cast<std::uint64_t>(i))});
    }
    std::vector<TriggerEntry> entries;
    std::int64_t entered = 0;
    for (auto _ : state) {
        for (Runner& r : runners) {
            const Vec3 centre = world.CharacterPosition(r.id);
            // Runners turn at walls, so they keep bouncing inside row 0.
            if (world.Raycast(centre, {r.facing, 0.0f, 0.0f}, 0.45f)) r.facing = -r.facing;
            r.vy -= 0.6f;
            if (world.IsGrounded(r.id) && r.vy < -1.0f) r.vy = -1.0f;
            world.MoveCharacter(r.id, {r.facing * 6.0f * kDt, r.vy * kDt, 0.0f});
        }
        world.CollectTriggerEntries(entries);
        entered += static_cast<std::int64_t>(entries.size());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kRunners);
    state.counters["entries/frame"] =
        benchmark::Counter(static_cast<double>(entered) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RunnerPhysicsFrame)->Arg(500)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
