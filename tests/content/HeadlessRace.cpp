/*
 * Plays the shipped game in this process and hands back what a test wants to check. RunHeadless
 * turns the settings into a runtime configuration and runner options, then lets HeadlessRunner
 * drive the game while a frame observer watches the world. On a new scene load the observer counts
 * the runners and measures the course; during a race it notes runners found outside those bounds.
 * Exit code, summary and text output are collected once the run is over.
 */
#include "content/HeadlessRace.h"

#include <algorithm>
#include <sstream>

#include "app/GameRuntime.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "runner/CharacterMovement.h"

namespace lapout::test {

namespace {

// The box around every solid course box of the scene, with a little room
// for a runner standing on the outermost ones.
struct CourseBounds {
    // Starts inside out, so the first solid box sets both corners; with no solid box, Contains is
    // false for any point.
    Vec3 min{1e9f, 1e9f, 1e9f};
    Vec3 max{-1e9f, -1e9f, -1e9f};

    static CourseBounds Of(World& world) {
        CourseBounds b;
        for (BoxCollider* box : world.FindAll<BoxCollider>(true)) {
            if (box->isTrigger) continue;
            const Vec3 c = box->gameObject().Position() + box->center;
            const Vec3 half = box->size * 0.5f;
            b.min = {std::min(b.min.x, c.x - half.x), std::min(b.min.y, c.y - half.y),
                     std::min(b.min.z, c.z - half.z)};
            b.max = {std::max(b.max.x, c.x + half.x), std::max(b.max.y, c.y + half.y),
                     std::max(b.max.z, c.z + half.z)};
        }
        return b;
    }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};

}  // namespace

HeadlessRun RunHeadless(const HeadlessRunSettings& settings) {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.dataDir = settings.dataDir;
    config.seed = settings.seed;
    config.openUrls = false;
    GameRuntime runtime(config);

    Options options;
    options.headless = true;
    options.scene = settings.scene;
    options.seed = settings.seed;
    options.autoplay = settings.autoplay;
    options.races = settings.races;
    options.maxSeconds = settings.maxSeconds;

    HeadlessRun run;
    std::ostringstream out;
    std::ostringstream err;
    HeadlessRunner runner(runtime, options, out, err);

    std::uint64_t seenLoads = 0;
    CourseBounds bounds;
    bool raceScene = false;
    runner.SetFrameObserver([&](World& world) {
        // Compares load counts rather than scene indexes, so the same level loaded again counts as
        // a new race.
        if (world.SceneLoadCount() != seenLoads) {
            seenLoads = world.SceneLoadCount();
            const auto runners = world.FindAll<CharacterMovement>();
            raceScene = !runners.empty();
            if (raceScene) {
                run.runnersPerRace.push_back(runners.size());
                bounds = CourseBounds::Of(world);
            }
        }
        // Checked once a frame, before adding: starting at 20 entries with 3 runners outside, the
        // list ends at 23 and then stops growing.
        if (!raceScene || run.outOfBounds.size() > 20) return;
        for (CharacterMovement* runner : world.FindAll<CharacterMovement>()) {
            const Vec3 p = runner->gameObject().Position();
            if (!bounds.Contains(p)) {
                std::ostringstream where;
                where << "scene " << world.CurrentSceneIndex() << " t=" << world.Time() << ": "
                      << runner->gameObject().Name() << " at " << p.x << ", " << p.y << ", " << p.z;
                run.outOfBounds.push_back(where.str());
            }
        }
    });
    run.exitCode = runner.Run();
    run.summary = runner.Result();
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace lapout::test
