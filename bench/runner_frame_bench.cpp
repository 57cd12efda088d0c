// Cost of one whole frame per runner: the frame loop with every component a
// computer runner carries (ground check, wall ray, move, animation flags,
// trigger entries and their handlers), on a generated course of floors,
// hurdles, jump triggers, direction triggers and launch pads.
//
// Runners are spread over lanes, eight to a lane, so a runner's surroundings
// are the same whatever the field size: only the number of runners (and of
// course pieces far away) changes, and the cost per runner must not.
//
// `--frames=K` measures exactly K frames per field size instead of timing
// until the figure settles. With it the instruction count is repeatable on a
// noisy machine:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
//       runner_frame_bench --frames=300 --benchmark_filter='/100/'
// gives instructions per runner-frame = total / (300 * 100).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "runner/AICharacterController.h"
#include "runner/CharacterMovement.h"
#include "runner/DirectionTrigger.h"
#include "runner/JumpTrigger.h"

namespace {

using namespace lapout;

constexpr double kDt = 1.0 / 60.0;
constexpr int kRunnersPerLane = 8;
// Lanes tile the side-view plane (the broadphase ignores depth): 32 across,
// as many rows as needed, centred on the origin to keep coordinates small.
constexpr int kLanesPerRow = 32;
constexpr float kLaneLength = 120.0f;
constexpr float kLaneStride = 125.0f;
constexpr float kRowHeight = 12.0f;  // above a launch pad's reach
constexpr float kPieceLength = 10.0f;
constexpr int kWarmUpFrames = 120;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class Course {
public:
    explicit Course(int runners)
        : assets_(LAPOUT_BENCH_ASSETS, (RegisterGameTypes(registry_), registry_)),
          world_(std::make_unique<World>(registry_, assets_, 7)) {
        jumpTemplate_ = assets_.LoadTemplate("templates/jump_trigger.json");
        directionTemplate_ = assets_.LoadTemplate("templates/direction_trigger.json");
        padTemplate_ = assets_.LoadTemplate("templates/launch_pad.json");
        runnerTemplate_ = assets_.LoadTemplate("templates/runner.json");
        const int lanes = (runners + kRunnersPerLane - 1) / kRunnersPerLane;
        for (int lane = 0; lane < lanes; ++lane) {
            const float x0 = static_cast<float>(lane % kLanesPerRow - kLanesPerRow / 2) * kLaneStride;
            const float y = static_cast<float>(lane / kLanesPerRow - 20) * kRowHeight;
            BuildLane(x0, y);
            const int here = std::min(kRunnersPerLane, runners - lane * kRunnersPerLane);
            for (int i = 0; i < here; ++i) AddRunner({x0 + 10.0f + static_cast<float>(i) * 13.0f, y + 0.501f, 0.0f});
        }
    }

    World& world() { return *world_; }

private:
    void Box(const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = world_->CreateObject(name);
        o.SetPosition(centre);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        world_->RunCreation({&box});
    }

    void Jump(Vec3 at, std::int32_t probability) {
        world_->Instantiate(*jumpTemplate_, at, 0.0f).GetComponent<JumpTrigger>()->probability = probability;
    }

    // One lane: floor pieces with seams, walls at both ends with direction
    // triggers before them, two hurdles with a certain jump on either side,
    // two chance jumps and a launch pad.
    void BuildLane(float x0, float y) {
        const float z = 0.0f;
        for (float x = 0.0f; x < kLaneLength; x += kPieceLength) {
            Box("Floor", {x0 + x + kPieceLength * 0.5f, y - 0.5f, z}, {kPieceLength, 1.0f, 2.0f});
        }
        Box("Wall", {x0 - 0.25f, y + 2.0f, z}, {0.5f, 4.0f, 2.0f});
        Box("Wall", {x0 + kLaneLength + 0.25f, y + 2.0f, z}, {0.5f, 4.0f, 2.0f});
        auto turn = [&](float x, DirectionTrigger::Direction d) {
            world_->Instantiate(*directionTemplate_, {x0 + x, y, z}, 0.0f).GetComponent<DirectionTrigger>()->direction = d;
        };
        turn(3.0f, DirectionTrigger::right);
        turn(kLaneLength - 3.0f, DirectionTrigger::left);
        for (float x : {x0 + 30.0f, x0 + 75.0f}) {
            Box("Hurdle", {x, y + 0.4f, z}, {0.3f, 0.8f, 2.0f});
            Jump({x - 1.5f, y, z}, 100);
            Jump({x + 1.5f, y, z}, 100);
        }
        Jump({x0 + 50.0f, y, z}, 30);
        Jump({x0 + 95.0f, y, z}, 30);
        world_->Instantiate(*padTemplate_, {x0 + 60.0f, y, z}, 0.0f);
    }

    void AddRunner(Vec3 at) {
        GameObject& runner = world_->Instantiate(*runnerTemplate_, at, 90.0f);
        auto& ai = runner.AddComponent<AICharacterController>();
        world_->RunCreation({&ai});
        runner.GetComponent<CharacterMovement>()->Unfreze();
    }

    ComponentRegistry registry_;
    AssetLibrary assets_;
    std::unique_ptr<World> world_;
    const TemplateAsset* jumpTemplate_ = nullptr;
    const TemplateAsset* directionTemplate_ = nullptr;
    const TemplateAsset* padTemplate_ = nullptr;
    const TemplateAsset* runnerTemplate_ = nullptr;
};

// Out of line so that a profiler can count just the measured frames.
[[gnu::noinline]] void MeasuredFrame(World& world) { world.RunFrame(kDt); }

void BM_RunnerFrame(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    Course course(runners);
    World& world = course.world();
    for (int i = 0; i < kWarmUpFrames; ++i) world.RunFrame(kDt);

    std::vector<CharacterMovement*> movers = world.FindAll<CharacterMovement>();
    std::vector<float> startX;
    for (CharacterMovement* m : movers) startX.push_back(m->gameObject().Position().x);
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) MeasuredFrame(world);
    const double cpu = ThreadCpuSeconds() - cpuStart;

    // A sanity figure: the share of runners that moved along their lane while
    // measured (none should be stuck against a hurdle).
    double moved = 0.0;
    for (std::size_t i = 0; i < movers.size(); ++i) {
        if (movers[i]->gameObject().Position().x != startX[i]) moved += 1.0;
    }
    const double runnerFrames = static_cast<double>(state.iterations()) * runners;
    state.SetItemsProcessed(static_cast<std::int64_t>(runnerFrames));
    state.counters["ns_per_runner_frame"] = benchmark::Counter(cpu * 1e9 / runnerFrames);
    state.counters["moving"] = benchmark::Counter(moved / static_cast<double>(movers.size()));
    state.counters["objects"] = benchmark::Counter(static_cast<double>(world.ObjectCount()));
}
}  // namespace

int main(int argc, char** argv) {
    // Our own flag first; Google Benchmark rejects flags it does not know.
    std::int64_t frames = 0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            frames = std::stoll(argv[i] + 9);
            if (frames <= 0) {
                std::fprintf(stderr, "--frames needs a positive frame count\n");
                return 2;
            }
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    auto* bm = benchmark::RegisterBenchmark("BM_RunnerFrame", BM_RunnerFrame);
    bm->Arg(8)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
    if (frames > 0) bm->Iterations(frames);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
