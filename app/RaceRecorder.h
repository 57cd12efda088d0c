#pragma once

#include <optional>
#include <vector>

#include "platform/core/HookList.h"
#include "platform/core/Ref.h"
#include "platform/replay/Replay.h"
#include "platform/store/PreferenceValue.h"

namespace lapout {

class CharacterMovement;
class GameRuntime;
class World;

// Records every race a run plays into a Replay: at each scene load it notes
// where the run stands (random draws, clock, saved values, the ad facade);
// around each logic frame it sees whether a jump request reached the human
// runner between frames, which is the whole of what a player's input does
// (a key, a click, a touch, the on-screen button, a jump buffer's late offer
// or an input file all end in CharacterMovement.Jump), and after each frame
// it notes the winner once the referee names one. A race ends when its scene
// is replaced or the run stops. Recording reads the game and writes nothing
// into it, not even a trace event.
class RaceRecorder {
  public:
    // Follows the world's scene loads from now on. `autoplay`: the run's human runner is
    // played by the headless autoplay, which the replay must then run too.
    RaceRecorder(GameRuntime& runtime, double fps, bool autoplay = false);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    // Call just before every logic frame, after the frame's input went in.
    void BeforeFrame();
    // Call after every logic frame.
    void AfterFrame();
    // Races whose scene has been left since the last call, oldest first.
    std::vector<Replay> TakeEnded();
    // Ends the race under way (the run stops): its replay, if it was a race.
    std::optional<Replay> Finish();
    // Off: scene loads from now on are not races of this recorder (an
    // online race keeps its own recorder, with every player's presses).
    // Back on, the next scene loaded is recorded again.
    void SetListening(bool listening) { listening_ = listening; }
    // The race under way, or nullptr on a scene without a human runner.
    const Replay* Current() const { return recording_ ? &current_ : nullptr; }

    // The saved values a race reads, which its replay carries: each with the
    // value read when the key holds another type (and so the type it is
    // written as). A race that reads a key missing here may replay wrongly.
    struct SavedKey {
        const char* key;
        PreferenceValue fallback;
    };
    static const std::vector<SavedKey>& SavedKeys();

  private:
    void OnSceneLoad(World& world, const std::string& path, std::int32_t buildIndex);
    // After the load's creation: is this scene a race with a human runner?
    void CheckStarted();
    void EndCurrent();

    GameRuntime& runtime_;
    World& world_;
    double fps_;
    bool autoplay_;
    Ref<CharacterMovement> human_;
    bool requestedAfterLastFrame_ = false;
    Replay pending_;  // the snapshot taken as a load began
    std::uint64_t pendingLoads_ = 0;
    Replay current_;
    bool recording_ = false;
    std::uint64_t seenLoads_ = 0;
    std::vector<Replay> ended_;
    bool listening_ = true;
    HookToken sceneLoads_;
};

}  // namespace lapout
