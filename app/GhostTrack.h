#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/replay/Replay.h"

namespace lapout {

class GameRuntime;
struct Options;

// Where the human runner of a recorded race was after each of its frames,
// for drawing a ghost of that race beside a live one. It is worked out once,
// by running the replay to its end in a runtime of its own that the live
// race never sees: the ghost has no physics, no trace, no say in the race.
// A race of 12 runners takes a few milliseconds to run this way, and the
// samples (about 20 bytes a frame) spare the file from storing positions.
class GhostTrack {
  public:
    struct Sample {
        Vec3 position;
        float yaw = 90.0f;
        bool air = false;
        bool slide = false;
    };

    // Runs `replay` in `runtime` (fresh, with saved values in memory) and
    // keeps the human runner's samples; empty when the race has no human
    // runner or cannot be run.
    static std::optional<GhostTrack> Record(GameRuntime& runtime, const Replay& replay);

    // The ghost of the best win kept in `file` for the live race `race` (as
    // recorded so far), worked out in a runtime and singletons of its own.
    // Empty, with `problem` empty, when there is no best or it is of another
    // build or version of the level (the next win replaces it). Empty with
    // `problem` naming the file when the best is damaged, is no win of this
    // level at the race's frame rate, or does not run its recorded race: the
    // live race then goes on without a ghost.
    static std::optional<GhostTrack> OfBest(const Options& options,
                                            const std::filesystem::path& file, const Replay& race,
                                            std::string& problem);
    // The same for a best already read (a win of this run, not yet on the
    // disk); `name` says which it is in `problem`.
    static std::optional<GhostTrack> OfBest(const Options& options, const Replay& best,
                                            const std::string& name, const Replay& race,
                                            std::string& problem);

    // The sample after race frame `frame` (1 is the first), or nullptr
    // before the race's first frame and after the runner is gone.
    const Sample* After(std::uint64_t frame) const;
    std::uint64_t Frames() const { return samples_.size(); }

    // How the recorded race ended when run here.
    const std::optional<Replay::Result>& Outcome() const { return outcome_; }

  private:
    std::vector<Sample> samples_;
    std::optional<Replay::Result> outcome_;
};

}  // namespace lapout
