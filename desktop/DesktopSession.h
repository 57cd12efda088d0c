#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopOnline.h"
#include "desktop/DesktopScreens.h"
#include "desktop/FramePresenter.h"
#include "desktop/FrameStats.h"
#include "desktop/ScriptHost.h"
#include "desktop/ScriptPlayer.h"
#include "frontend/FramePacer.h"
#include "frontend/FrameRateSetting.h"
#include "frontend/FriendsForm.h"
#include "frontend/PlaySession.h"
#include "glrender/Renderer.h"

namespace lapout {

class GameRuntime;
class GameWindow;
class RaceArchive;
class SoundPlayer;

// One windowed run: the window's frame loop. It pumps SDL's events into the
// play session that every frontend shares, lets it run the logic, draws the
// world and then the window's screens over it, and paces the frames.
class DesktopSession : public ScriptHost, private DesktopInput::Host {
  public:
    struct FrameOptions {
        // Overrides the saved frame-rate setting for this run: frames per
        // second, or FrameRateSetting::kUnlimited.
        std::optional<int> cap;
        bool stats = false;  // print FrameStats::Report() when the loop ends
    };

    // `autoplay`: the human runner jumps at jump triggers (--autoplay).
    DesktopSession(GameRuntime& runtime, GameWindow& window, std::optional<ScriptPlayer> script,
                   FrameOptions frames, bool autoplay = false);
    ~DesktopSession() override;

    // Races are recorded into `archive` (may be null: nothing kept), and
    // replays run with the assets and build of `options`. Call before Start.
    void EnableReplays(RaceArchive* archive, const Options& options);
    // False, with `error`, when the session cannot start. The renderer
    // starts later, with its warm-up after the first frame: if it cannot,
    // Loop says so and returns 1.
    bool Start(std::string& error);
    // Opens watch mode on `replay`; `standalone`: closing it ends the run.
    // False, with `error` naming `name`, when it cannot be replayed here.
    bool Watch(Replay replay, const std::string& name, bool standalone, std::string& error);
    // Opens an online room (the menu's "Race friends", or --join); false,
    // with `error`, when the connection or the hosted server cannot start.
    bool JoinOnline(const FriendsForm::Request& request, std::string& error);
    // Runs until the window closes or the script quits. Returns the exit code.
    int Loop();

    // ScriptHost
    bool PressButton(const std::string& label) override;
    bool TextShown(const std::string& text) const override;
    void PressJump() override;
    void PressKey(const std::string& name) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    void Quit() override { running_ = false; }

  private:
    // A frame that took longer than this (a debugger stop, a dragged window)
    // counts as this long: the clock pays at most a few steps anyway.
    static constexpr double kLongestFrame = 0.25;

    // DesktopInput::Host
    void ToggleFullscreen() override;
    void TogglePause() override { SetPaused(!play_->Paused()); }
    void PauseForAbsence(bool padLeft) override;
    WatchMode* Watching() override { return play_->Watching(); }
    bool Racing() const override { return play_->Racing(); }
    bool PointerOverControl() const override { return screens_->PointerOverControl(); }

    bool DrawFrame(int width, int height, float alpha);
    void NoteFrameShown();
    void Choose(PauseChoices::Choice choice);
    void SetPaused(bool paused);
    // Vsync and the frame cap from the setting, or the command line's override.
    void ApplyFrameRate();

    GameRuntime& runtime_;
    GameWindow& window_;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<PlaySession> play_;  // these three are made once the sound is
    std::unique_ptr<DesktopOnline> online_;
    std::unique_ptr<DesktopScreens> screens_;
    std::unique_ptr<FramePresenter> presenter_;
    Renderer renderer_;
    DesktopInput input_;
    FrameOptions frameOptions_;
    FrameRateSetting frameRate_;
    FramePacer pacer_;
    FrameStats stats_;
    bool running_ = true;
    bool firstFrameShown_ = false;
    bool autoplay_ = false;
    RaceArchive* archive_ = nullptr;
    Options options_;
};

}  // namespace lapout
