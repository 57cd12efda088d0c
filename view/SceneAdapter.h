#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "view/CameraRig.h"
#include "view/FigureAnimator.h"
#include "view/FrameScene.h"
#include "view/RaceEvents.h"
#include "view/SkinShades.h"

namespace lapout {

class GameObject;
class MotionHistory;
class World;

// Reads the game's world into a FrameScene: what each renderer in the scene
// is (a platform, a trim, a launch pad, a runner, a burst, the win effect),
// the finish from its trigger, the runners' poses from their animation
// parameters and velocity, shadows under them, and the moments the particles
// show: the race events of the logic frames since the last drawn one (jumps,
// landings, launches, eliminations), dust while a runner slides down a wall,
// and the win. It only reads the world.
class SceneAdapter {
  public:
    static constexpr float kShadowReach = 12.0f;  // world units below a runner
    static constexpr float kWallDustPerSecond = 16.0f;
    // How long and how near a runner's leaving still names the colour of a
    // burst that appears (seconds, world units).
    static constexpr float kDepartureSeconds = 0.5f;
    static constexpr float kDepartureReach = 2.0f;

    // `time` is the game time of the drawn moment, `alpha` how far it lies
    // between the last two logic frames.
    void Fill(const World& world, const MotionHistory& motion, float alpha, float time,
              FrameScene& out);
    // The events of one logic frame (RaceEvents::Capture), shown at the next Fill.
    void Take(const std::vector<RaceEvent>& events);

  private:
    struct RunnerMemory {
        FigureAnimator animator;
        float dustOwed = 0.0f;
        Vec3 size{0.6f, 1.0f, 0.6f};
        Vec3 lastPosition;
        Color color;
    };
    // A runner that left the scene (eliminated), for the burst it leaves.
    struct Departure {
        Vec3 position;
        Color color;
        float time = 0.0f;
    };
    struct PadMemory {
        std::uint32_t launches = 0;
        float lastLaunch = -1.0f;
    };

    void AddRunner(const World& world, const GameObject& carrier, Vec3 position, Vec3 size,
                   Color color, float time, float dt, FrameScene& out);
    void WallDust(RunnerMemory& memory, const RunnerState& state, const GameObject& carrier,
                  Vec3 centre, float dt, FrameScene& out) const;
    void ShowRaceEvents(float time, FrameScene& out);
    float SincePadUsed(const GameObject& pad, float time);
    Color BurstColor(Vec3 position, Color fallback, float time) const;
    void ForgetDeparted(const std::unordered_set<std::uint64_t>& seen, float time);

    CameraRig camera_;
    SkinShades shades_;
    std::unordered_map<std::uint64_t, RunnerMemory> runners_;
    std::unordered_map<std::uint64_t, PadMemory> pads_;
    std::unordered_map<std::uint64_t, Color> burstColors_;  // each burst's own material
    std::vector<Departure> departures_;
    std::vector<RaceEvent> pending_;
    std::unordered_set<std::uint64_t> winsSeen_;
    std::uint64_t sceneLoads_ = ~std::uint64_t{0};
    float lastTime_ = 0.0f;
};

}  // namespace lapout
