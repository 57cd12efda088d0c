// What rolling an online race back costs, on each of the ten levels with six
// players seated: the world's memory (bytes of blocks in use, and the used
// part of its arena, which is what a snapshot copies), a snapshot, a restore,
// and a restore followed by 15 frames run again (the rollback window).
// The race is first run 600 frames (10 s, past the countdown and the first
// jumps) so the figures are those of a race under way. BM_EveryScene gives
// the arena's peak over a session of every scene in turn.
//   build/release/bench/rollback_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "online/RoomSeating.h"
#include "platform/memory/ArenaScope.h"
#include "platform/memory/ArenaSnapshot.h"
#include "platform/memory/WorldArena.h"
#include "platform/scene/SceneError.h"

namespace {

using namespace lapout;

constexpr double kDt = 1.0 / 60.0;
constexpr int kWarmUpFrames = 600;
constexpr int kWindow = 15;

class SeatedLevel {
  public:
    explicit SeatedLevel(int level) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_BENCH_ASSETS;
        config.sharedAds = false;
        config.openUrls = false;
        config.worldArenaBytes = WorldArena::kDefaultCapacity;
        runtime_ = std::make_unique<GameRuntime>(config);
        World& world = runtime_->world();
        world.random().Restore(static_cast<std::uint64_t>(level), 0);
        world.RestoreClock({0, 0.0f, 0.0});
        const RoomSeating seating{{"Ann", "Bob", "Cy", "Di", "Ed", "Flo"}, 0};
        const HookToken seated = world.AddSceneDocumentHook(
            [seating](nlohmann::json& doc, const std::string& path, std::int32_t) {
                const std::string error = seating.Apply(doc, path);
                if (!error.empty()) throw SceneError(path, error);
            });
        world.LoadSceneNow(level);
        for (int i = 0; i < kWarmUpFrames; ++i) world.RunFrame(kDt);
    }
    World& world() { return runtime_->world(); }
    WorldArena& arena() { return *runtime_->arena(); }

  private:
    GameSingletons singletons_;
    SingletonSwap swap_{singletons_};
    std::unique_ptr<GameRuntime> runtime_;
};

void Report(benchmark::State& state, SeatedLevel& race, const ArenaSnapshot& snapshot) {
    state.counters["in_use_KiB"] = static_cast<double>(race.arena().BytesInUse()) / 1024.0;
    state.counters["snapshot_KiB"] = static_cast<double>(snapshot.Size()) / 1024.0;
    state.counters["peak_KiB"] = static_cast<double>(race.arena().PeakExtent()) / 1024.0;
}

void BM_Snapshot(benchmark::State& state) {
    SeatedLevel race(static_cast<int>(state.range(0)));
    ArenaSnapshot snapshot;
    for (auto _ : state) {
        race.arena().Save(snapshot);
        benchmark::DoNotOptimize(snapshot.Size());
    }
    Report(state, race, snapshot);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(snapshot.Size()));
}

void BM_Restore(benchmark::State& state) {
    SeatedLevel race(static_cast<int>(state.range(0)));
    ArenaSnapshot snapshot;
    race.arena().Save(snapshot);
    for (auto _ : state) {
        race.arena().Restore(snapshot);
        benchmark::ClobberMemory();
    }
    Report(state, race, snapshot);
}

void BM_RestoreAndRunWindow(benchmark::State& state) {
    SeatedLevel race(static_cast<int>(state.range(0)));
    ArenaSnapshot snapshot;
    race.arena().Save(snapshot);
    for (auto _ : state) {
        race.arena().Restore(snapshot);
        for (int i = 0; i < kWindow; ++i) race.world().RunFrame(kDt);
    }
    Report(state, race, snapshot);
}

// A window's whole session in one arena: the menu, then every level in turn
// with 600 frames each. Its peak is what the arena must hold.
void BM_EveryScene(benchmark::State& state) {
    for (auto _ : state) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_BENCH_ASSETS;
        config.sharedAds = false;
        config.openUrls = false;
        config.worldArenaBytes = WorldArena::kDefaultCapacity;
        GameSingletons singletons;
        SingletonSwap swap(singletons);
        GameRuntime runtime(config);
        for (int scene = 0; scene <= 10; ++scene) {
            runtime.world().LoadSceneNow(scene);
            for (int i = 0; i < kWarmUpFrames; ++i) runtime.world().RunFrame(kDt);
        }
        state.counters["peak_KiB"] = static_cast<double>(runtime.arena()->PeakExtent()) / 1024.0;
        state.counters["in_use_KiB"] = static_cast<double>(runtime.arena()->BytesInUse()) / 1024.0;
    }
}

}  // namespace

BENCHMARK(BM_EveryScene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Restore)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreAndRunWindow)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
