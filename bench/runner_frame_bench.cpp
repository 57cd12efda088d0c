// Cost of one whole frame per runner: the frame loop with every component a
// computer runner carries (ground check, wall ray, move, animation flags,
// trigger entries and their handlers), on a generated course of floors,
// hurdles, jump triggers, direction triggers and launch pads.
//
// The course (bench/CourseGenerator.h) puts eight runners to a lane, so a
// runner's surroundings are the same whatever the field size: only the number
// of runners (and of course pieces far away) changes, and the cost per runner
// must not.
//
// `--frames=K` measures exactly K frames per field size instead of timing
// until the figure settles. With it the instruction count is repeatable on a
// noisy machine:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
//       runner_frame_bench --frames=300 --benchmark_filter='/100/'
// gives instructions per runner-frame = total / (300 * 100). Adding
//   --cache-sim=yes --LL=2097152,16,64
// (with --frames=20 --benchmark_filter='/10000/') counts the lines a frame
// reads from memory, also repeatably: "LL misses" / (20 * 10000). The
// instruction count is the same at every field size, so this is the figure
// that tells a layout change apart from the machine's noise at 10,000.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCourse.h"
#include "bench/FramesFlag.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace {

using namespace lapout;

constexpr double kDt = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Out of line so that a profiler can count just the measured frames.
[[gnu::noinline]] void MeasuredFrame(World& world) {
    world.RunFrame(kDt);
}

void BM_RunnerFrame(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    bench::Course course(runners);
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
    std::int64_t frames = 0;
    if (const int status = lapout::bench::InitializeBenchmarks(argc, argv, frames); status != 0)
        return status;
    auto* bm = benchmark::RegisterBenchmark("BM_RunnerFrame", BM_RunnerFrame);
    bm->Arg(8)->Arg(12)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
    if (frames > 0) bm->Iterations(frames);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
