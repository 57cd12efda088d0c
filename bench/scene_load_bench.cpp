// Cost of loading and of closing a scene as the field grows: the generated
// course (bench/BenchCourse.h) built from the game's templates, then replaced
// by an empty scene the way a scene load replaces the one before it. Both
// must grow in proportion to the field: 10,000 runners load in about ten
// times the time of 1,000, and a scene of 100,000 objects (20,000 runners)
// closes in a fraction of a second.
//
//   scene_load_bench --benchmark_filter='/(1000|10000)$'
// reports load_ms and close_ms per field size.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchCourse.h"
#include "platform/core/World.h"

namespace {

using namespace lapout;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string EmptySceneFile() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("lapout-empty-scene-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"objects": []})";
    return path.string();
}

void BM_SceneLoadAndClose(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    const std::string empty = EmptySceneFile();
    double load = 0.0;
    double close = 0.0;
    double objects = 0.0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        auto course = std::make_unique<bench::Course>(runners);
        const double loaded = CpuSeconds();
        objects = static_cast<double>(course->world().ObjectCount());
        course->world().LoadSceneFileNow(empty);
        const double closed = CpuSeconds();
        load += loaded - start;
        close += closed - loaded;
        state.SetIterationTime(closed - start);
    }
    std::filesystem::remove(empty);
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = benchmark::Counter(load * 1e3 / n);
    state.counters["close_ms"] = benchmark::Counter(close * 1e3 / n);
    state.counters["objects"] = benchmark::Counter(objects);
}

}  // namespace

BENCHMARK(BM_SceneLoadAndClose)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
