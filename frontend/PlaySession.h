#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "frontend/AdHold.h"
#include "frontend/GhostRace.h"
#include "frontend/JumpBuffer.h"
#include "frontend/LogicDriver.h"
#include "frontend/LookSettings.h"
#include "frontend/PauseChoices.h"
#include "frontend/SoundCues.h"
#include "frontend/VolumeSettings.h"
#include "frontend/WatchMode.h"
#include "platform/replay/Replay.h"
#include "view/FrameScene.h"
#include "view/MotionHistory.h"
#include "view/RaceEvents.h"
#include "view/SceneAdapter.h"

namespace lapout {

class FrontendSound;
class GameRuntime;
class RaceArchive;
class SceneRenderer;
class World;

// The play loop every frontend shares. A frontend pumps its events into the
// few presses below, calls Advance once per drawn frame, draws the world
// through DrawWorld and then its own widgets; everything the game decides
// about a frame lives here: the fixed-step logic and its hold under a
// full-screen ad, the jump buffer, what moved and what happened in each
// logic frame (motion, race events, sound cues), the pause and its
// choices, the player's settings, the recording of races, the ghost of the
// best win and watching a replay.
class PlaySession {
  public:
    // `autoplay`: the human runner jumps at jump triggers (--autoplay).
    PlaySession(GameRuntime& runtime, FrontendSound& sound, bool autoplay = false);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Reads the saved settings; call once, before the first Advance.
    void Start();
    // Races are recorded into `archive` (may be null: nothing kept, no
    // ghost), and replays run with the assets and build of `options`.
    void EnableReplays(RaceArchive* archive, const Options& options);

    // ---- the frame -------------------------------------------------------------
    // Runs the logic frames `realSeconds` owe (none while paused or under an
    // ad) and moves the sound on. Returns how many ran.
    int Advance(double realSeconds);
    // What happened in the logic frames the last Advance ran, for a
    // frontend's own reactions (a phone's buzz when the player is out).
    const std::vector<RaceEvent>& EventsOfLastAdvance() const { return advanceEvents_; }
    // For a frontend that runs a race's frames itself (an online race, whose
    // frames wait for every player): call after each one.
    void AfterFrameRunElsewhere();
    // An online race's correction moved `object` by `drawnMinusTrue`: it is
    // drawn sliding over rather than snapping. Call before AfterFrameRunElsewhere.
    void SmoothCorrection(ObjectId object, Vec3 drawnMinusTrue) {
        motion_.Correct(MotionHistory::Key(object), drawnMinusTrue);
    }
    // Moves the sound on by the frame's plays; Advance does it itself.
    void UpdateSound();
    // How far the drawn moment lies past the last logic frame, 0 to 1.
    float Alpha() const { return logic_.Alpha(); }
    double Step() const { return logic_.Step(); }
    // The scene (and the ghost beside it) at `alpha` past the last logic
    // frame, and the end of the world's part of the frame.
    void DrawWorld(SceneRenderer& renderer, int width, int height, float alpha);
    // The same in two steps, for a frontend that draws the world only when
    // it has moved: the scene's plain data at `alpha`, then its drawing
    // (without EndFrame), which may be left out or repeated.
    const FrameScene& FillScene(float alpha);
    void DrawScene(SceneRenderer& renderer, int width, int height);
    // After the frame is drawn: ended races go to the archive, and "Watch
    // replay" on the game-over panel opens watch mode.
    void AfterDraw();

    // ---- presses -----------------------------------------------------------------
    void PressJump();
    // The human runner is on the course and the game takes a jump.
    bool JumpAllowed() const;
    // ... and out on the course, free to run: keys and pad buttons jump
    // rather than move through the on-screen controls.
    bool Racing() const;
    // A race scene (it has a match controller); the menu has none.
    bool InRace() const;
    // Which panel Esc opens here.
    PauseChoices::Mode PanelMode() const {
        return InRace() ? PauseChoices::Mode::Race : PauseChoices::Mode::Menu;
    }
    void SetPaused(bool paused);
    bool Paused() const { return logic_.Paused(); }
    // Time stands still: paused, or held under a full-screen ad.
    bool Stopped() const { return logic_.Paused() || logic_.Held(); }
    // Something of the ad service's covers the game (an ad, the notice before
    // one, the reward's intro): presses go to it, not to the race.
    bool AdOnScreen() const;
    // Resume, Restart (the scene that runs, from the build or from a file) and Menu;
    // Quit and full screen are the frontend's.
    void Choose(PauseChoices::Choice choice);
    // The corner control that opens the pause panel (a pointer or a finger
    // has no Esc): shown until the player's race is decided, when the
    // result panel holds the corner.
    bool CornerControlWanted() const;
    const char* CornerControlLabel() const;

    // ---- settings ---------------------------------------------------------------------
    const VolumeSettings& Levels() const { return levels_; }
    void SetLevels(const VolumeSettings& levels);
    const LookSettings& Looks() const { return looks_; }
    void SetLooks(const LookSettings& looks);

    // ---- watching -------------------------------------------------------------------------
    // Opens watch mode on `replay`; `standalone`: closing it ends the run.
    // False, with `error` naming `name`, when it cannot be replayed here.
    bool Watch(Replay replay, const std::string& name, bool standalone, std::string& error);
    // The replay being watched, or nullptr while playing.
    WatchMode* Watching() { return watch_.get(); }
    // One drawn frame of watch mode; the game it was opened from stands still.
    void AdvanceWatch(double realSeconds);
    void DrawWatch(SceneRenderer& renderer, int width, int height);
    // Once the player has closed watch mode: back to the game. True when
    // that was the run's only purpose (a replay opened from the command line).
    bool EndWatchIfClosed();

    // ---- online races -----------------------------------------------------------------------
    // While a frontend's online race is open its frames are not this
    // session's: the race keeps its own record, with every player's presses.
    void SetOnline(bool online);
    bool Online() const { return online_; }
    // The online race just left, for "Watch replay" on its result panel.
    void KeepOnlineReplay(std::optional<Replay> replay) { onlineReplay_ = std::move(replay); }
    // The level the player has reached, which a new online room races on.
    std::int32_t ReachedLevel() const;
    // Forgets a held press (a press for another frame's clock).
    void ClearJump() { jump_.Clear(); }

    // The ghost beside the live race, for a frontend's tag on it.
    const GhostRace* Ghost() const { return ghost_ ? &*ghost_ : nullptr; }
    // The ghost of the level's best win races along in this race.
    bool GhostRacing() const { return ghost_ && ghost_->Active(); }

    World& world();
    const World& world() const;
    const MotionHistory& motion() const { return motion_; }

  private:
    void BeforeStep();
    void AfterStep();
    void AttachAutoplay();
    void WatchRaceJustRun();

    GameRuntime& runtime_;
    FrontendSound& sound_;
    SceneAdapter adapter_;
    FrameScene frame_;
    float filledAlpha_ = 0.0f;  // the moment FillScene filled frame_ at
    float filledTime_ = 0.0f;
    MotionHistory motion_;
    RaceEvents raceEvents_;
    std::vector<RaceEvent> advanceEvents_;
    SoundCues cues_;
    LogicDriver logic_;
    AdHold adHold_;
    JumpBuffer jump_;
    VolumeSettings levels_;
    LookSettings looks_;
    bool autoplay_ = false;
    std::uint64_t autoplayLoads_ = 0;
    RaceArchive* archive_ = nullptr;
    Options options_;
    std::optional<GhostRace> ghost_;
    std::unique_ptr<WatchMode> watch_;
    bool watchStandalone_ = false;
    bool online_ = false;
    std::optional<Replay> onlineReplay_;
};

}  // namespace lapout
