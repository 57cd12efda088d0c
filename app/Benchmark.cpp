/*
 * Measures start-up, then races levels frame by frame without waiting between frames, and prints a
 * table with totals. RunBenchmark builds one GameRuntime, picks the levels and hands each to
 * MeasureLevel, which loads and races it several times in that same runtime's world. Start-up has
 * to be measured first, since the races would otherwise count towards it. Errors go to stderr and
 * give exit code 1.
 */
#include "app/Benchmark.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

// Simulated seconds, not real ones: the frame count follows from this and the step.
constexpr double kRaceSeconds = 60.0;
constexpr std::int32_t kDefaultRacesPerLevel = 5;

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts only this thread's work, so time spent waiting or in other threads stays out of the race
// figures.
double ThreadCpu() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double PeakResidentMegabytes() {
    rusage usage{};
    // This is the high-water mark of the whole process, so it covers start-up and every level
    // raced, not the last one alone.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

GameRuntime::Config RuntimeConfig(const Options& options, std::uint64_t seed) {
    GameRuntime::Config config = GameRuntime::ConfigFor(options, GameRuntime::Run::Benchmark);
    // ConfigFor returns early for a benchmark without copying the seed, so it is set here.
    config.seed = seed;  // no data folder: saved values stay in memory
    return config;
}

struct LevelTarget {
    std::int32_t buildIndex = -1;  // -1: a scene file outside the build
    std::string path;
};

struct LevelFigures {
    std::size_t runners = 0;   // at the start of the race
    double loadSeconds = 0.0;  // CPU, mean per race
    double raceSeconds = 0.0;  // CPU, mean per race
};

void LoadLevel(World& world, const LevelTarget& level) {
    if (level.buildIndex >= 0) {
        world.LoadSceneNow(level.buildIndex);
    } else {
        world.LoadSceneFileNow(level.path);
    }
}

LevelFigures MeasureLevel(GameRuntime& runtime, const LevelTarget& level, std::int32_t races,
                          double dt) {
    World& world = runtime.world();
    // Adding 0.5 before the cast rounds to the nearest whole frame. At 60 fps the division gives
    // about 3600; if it came out a hair below, plain truncation would drop a frame.
    const auto frames = static_cast<std::uint64_t>(kRaceSeconds / dt + 0.5);
    LevelFigures figures;
    for (std::int32_t race = 0; race < races; ++race) {
        const double loadStart = ThreadCpu();
        LoadLevel(world, level);
        // Counted before raceStart is taken, so the search is charged to loading and the race time
        // holds nothing but frames.
        figures.runners = world.FindAll<CharacterMovement>(true).size();
        const double raceStart = ThreadCpu();
        for (std::uint64_t f = 0; f < frames; ++f) world.RunFrame(dt);
        const double raceEnd = ThreadCpu();
        figures.loadSeconds += raceStart - loadStart;
        figures.raceSeconds += raceEnd - raceStart;
    }
    // The sums become means here, so races must be at least 1.
    figures.loadSeconds /= races;
    figures.raceSeconds /= races;
    return figures;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    // Formatting into a string leaves the output stream's own precision and flags untouched.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

int RunBenchmark(const Options& options, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double dt = 1.0 / options.fps;

    // Start-up as a player meets it: the runtime (component table, assets,
    // build), the first scene, and one frame of it.
    std::unique_ptr<GameRuntime> runtime;
    // Failures in building the runtime, loading the scene or running its first frame all end here,
    // before any of the table is printed.
    try {
        runtime = std::make_unique<GameRuntime>(RuntimeConfig(options, options.seed));
        if (!options.sceneFile.empty()) {
            runtime->world().LoadSceneFileNow(options.sceneFile);
        } else {
            // Without a chosen scene, start-up is timed on scene 1, or on scene 0 when the build
            // has no scene 1.
            const std::int32_t start = options.scene.value_or(runtime->build().Has(1) ? 1 : 0);
            runtime->world().LoadSceneNow(start);
        }
        runtime->world().RunFrame(dt);
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return 1;
    }
    const double startupMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
            .count();
    // Read before the races start. Unlike startupMs, it also includes the CPU time spent before
    // RunBenchmark was entered, and that of other threads.
    const double startupProcessCpuMs = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) * 1e3;

    std::vector<LevelTarget> levels;
    if (!options.sceneFile.empty()) {
        levels.push_back({-1, options.sceneFile});
    } else if (options.scene) {
        // A scene chosen by index is measured whatever it is, even index 0, which the loop below
        // leaves out.
        levels.push_back({*options.scene, runtime->build().ScenePath(*options.scene)});
    } else {
        // Index 0 is the menu; every later scene is a level.
        for (std::int32_t i = 1; i < runtime->build().Count(); ++i)
            levels.push_back({i, runtime->build().ScenePath(i)});
    }
    // Happens when no scene was named and the build has nothing beyond index 0.
    if (levels.empty()) {
        std::cerr << "lapout: the build has no level to race on\n";
        return 1;
    }
    const std::int32_t races = options.races > 1 ? options.races : kDefaultRacesPerLevel;

    out << "lapout benchmark: " << kRaceSeconds << " s races at " << options.fps << " fps, "
        << races << " per level, one core, CPU time of this thread\n";
    out << "level  runners  cpu_ms/race  races/s  load_ms  scene\n";
    double totalRace = 0.0;
    for (const LevelTarget& level : levels) {
        LevelFigures figures;
        try {
            figures = MeasureLevel(*runtime, level, races, dt);
        } catch (const std::exception& e) {
            // One failing level ends the benchmark; the rows already written stay, but no totals
            // follow.
            std::cerr << "lapout: " << e.what() << "\n";
            return 1;
        }
        totalRace += figures.raceSeconds;
        out << (level.buildIndex >= 0 ? std::to_string(level.buildIndex) : std::string("-")) << "  "
            << figures.runners << "  " << Fixed(figures.raceSeconds * 1e3, 3) << "  "
            << Fixed(1.0 / figures.raceSeconds, 1) << "  " << Fixed(figures.loadSeconds * 1e3, 3)
            << "  " << level.path << "\n";
    }
    // Each level counts equally. The rate is taken from the mean time, not averaged over the rows:
    // levels of 2 ms and 4 ms give 3 ms and 333.3 races/s, not the 375 that averaging 500 and 250
    // would give.
    const double meanRace = totalRace / static_cast<double>(levels.size());
    out << "all levels: " << Fixed(meanRace * 1e3, 3) << " ms CPU per race, "
        << Fixed(1.0 / meanRace, 1) << " races/s\n";
    out << "start to first frame: " << Fixed(startupMs, 2) << " ms wall since the benchmark began, "
        << Fixed(startupProcessCpuMs, 2) << " ms CPU since the process began\n";
    out << "peak memory (ru_maxrss): " << Fixed(PeakResidentMegabytes(), 1) << " MB\n";
    return 0;
}

}  // namespace lapout
