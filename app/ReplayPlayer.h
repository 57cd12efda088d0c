#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/replay/Replay.h"

namespace lapout {

class CharacterMovement;
class GameRuntime;

// Runs a recorded race again in a runtime of its own: puts the run where the
// recorded one stood when the race's scene began to load (saved values, the
// ad facade, the random sequence, the clock), loads the scene, and then runs
// its frames, pressing jump before the frames the recording says. The
// runtime should keep its saved values in memory: a replay's win must not
// advance anyone's progress.
class ReplayPlayer {
  public:
    ReplayPlayer(GameRuntime& runtime, Replay replay);

    // Empty when `replay` runs the same race in `runtime`; otherwise a
    // message starting with `name` that says what differs.
    static std::string Mismatch(const Replay& replay, const std::string& name,
                                GameRuntime& runtime);

    // Restores the recorded state. Call before a trace is attached: what it
    // sets up was there before the race, and is no part of the race's trace.
    void Prepare();
    // Loads the race's scene; throws as a scene load does.
    void LoadScene();
    // Runs the next frame; false (and nothing run) once the race is over.
    bool Step();

    std::uint64_t Frame() const { return frame_; }
    // How the replayed race ended as far as it has run: the winner, and the
    // game seconds from its first frame to the one that named the winner.
    const std::optional<Replay::Result>& Outcome() const { return outcome_; }
    bool Done() const { return frame_ >= replay_.frames; }
    const Replay& replay() const { return replay_; }
    // The scene file the replay names, resolved through this runtime's build.
    static std::string ScenePath(const Replay& replay, GameRuntime& runtime);

  private:
    GameRuntime& runtime_;
    Replay replay_;
    double step_;
    std::uint64_t frame_ = 0;
    std::optional<Replay::Result> outcome_;
    Ref<CharacterMovement> human_;
    // An online race's runners by slot.
    std::vector<Ref<CharacterMovement>> seated_;
};

}  // namespace lapout
