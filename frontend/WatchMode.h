#pragma once

#include <memory>
#include <string>

#include "app/GameSingletons.h"
#include "app/Options.h"
#include "frontend/FixedStep.h"
#include "frontend/PlaybackSpeed.h"
#include "frontend/WatchControls.h"
#include "platform/replay/Replay.h"
#include "view/FrameScene.h"
#include "view/MotionHistory.h"
#include "view/RaceEvents.h"
#include "view/SceneAdapter.h"

namespace lapout {

class GameRuntime;
class SceneRenderer;
class ReplayPlayer;
class World;

// Watching a recorded race, in any frontend: the replay runs in a runtime of
// its own (saved values in memory, its own ad service), so nothing it does
// reaches the player's progress or the game it was opened from. Its clock
// is a fixed-step clock fed with real time times the playback speed; a jump
// back (restart, scrubbing) runs the race again from its start, which takes
// milliseconds.
class WatchMode {
  public:
    // False, with `error` naming `name`, when the replay cannot run here.
    static std::unique_ptr<WatchMode> Open(const Options& options, Replay replay,
                                           const std::string& name, const char* backLabel,
                                           std::string& error);
    ~WatchMode();

    void Advance(double realSeconds);
    void DrawScene(SceneRenderer& renderer, int width, int height);
    // What the controls show, and acting on what the player chose on them.
    WatchControls::State Controls() const;
    void Apply(const WatchControls::Choice& choice);
    // What moved in the replay, and the blend DrawScene last drew with: for
    // a frontend's "You" tag on the recorded player's runner.
    const MotionHistory& motion() const { return motion_; }
    float DrawnAlpha() const { return drawnAlpha_; }
    // For scripted runs and keys.
    bool Press(const std::string& label);
    void TogglePause();
    void Slower() { speed_.Slower(); }
    void Faster() { speed_.Faster(); }

    World& world();
    bool Closed() const { return closed_; }
    void Close() { closed_ = true; }

  private:
    WatchMode(const Options& options, Replay replay, std::string title, const char* backLabel);
    bool Start(std::string& error);
    void SeekTo(std::uint64_t frame);
    // `shown`: the frame's moments reach the particles (not while seeking).
    void StepOne(bool shown);

    Options options_;
    Replay replay_;
    std::string title_;
    const char* backLabel_;
    GameSingletons singletons_;  // the replay world's, installed around its frames
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<ReplayPlayer> player_;
    FixedStep clock_;
    PlaybackSpeed speed_;
    bool paused_ = false;
    bool closed_ = false;
    SceneAdapter adapter_;
    FrameScene frame_;
    RaceEvents raceEvents_;
    MotionHistory motion_;
    float drawnAlpha_ = 1.0f;  // the blend DrawScene last drew with
};

}  // namespace lapout
