#pragma once

#include <cstdint>
#include <optional>

#include "app/GhostTrack.h"
#include "app/Options.h"
#include "view/FigureAnimator.h"

namespace lapout {

class RaceArchive;
class SceneRenderer;
class World;

// The ghost of the live race: when a race scene loads and the player has a
// best win on that level (recorded by this build, on this version of the
// level), its ghost track is worked out once and drawn frame by frame
// beside the live race. It never enters the live world: no physics, no HUD
// row, no referee count.
class GhostRace {
  public:
    explicit GhostRace(const Options& options) : options_(options) {}

    // Call before each logic frame, once the archive has seen the frame
    // begin: a race just loaded has started recording, and one just ended
    // has been counted among the best wins.
    void Update(const World& live, RaceArchive& archive, bool enabled);
    // After the scene, before the frame ends: `alpha` and `time` as the
    // scene was drawn with.
    void Draw(SceneRenderer& renderer, const World& live, float alpha, float time);
    bool Active() const { return track_.has_value(); }
    // Where the ghost was last drawn and how strongly, for its "Best" tag;
    // none when it was not drawn.
    struct Shown {
        Vec3 position;
        float opacity = 1.0f;  // 1 while racing, down to 0 as the race ends
        double seconds = 0.0;  // the race the ghost stands for
    };
    std::optional<Shown> LastShown() const { return shown_; }

  private:
    void Load(RaceArchive& archive);

    Options options_;
    std::optional<GhostTrack> track_;
    FigureAnimator animator_;
    std::uint64_t startFrame_ = 0;
    double fps_ = 60.0;
    std::uint64_t seenLoads_ = 0;
    bool enabled_ = true;
    std::optional<Shown> shown_;
    float decidedAt_ = -1.0f;  // scene time the live race was decided; -1: not yet
};

}  // namespace lapout
