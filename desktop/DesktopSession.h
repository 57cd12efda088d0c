#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "frontend/FramePacer.h"
#include "frontend/FrameRateSetting.h"
#include "desktop/FrameStats.h"
#include "desktop/FriendsPanel.h"
#include "desktop/Gamepads.h"
#include "desktop/KeyBindings.h"
#include "desktop/OnlineRace.h"
#include "desktop/PausePanel.h"
#include "frontend/RaceArchive.h"
#include "desktop/ScriptHost.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/UiPresenter.h"
#include "desktop/UiTheme.h"
#include "frontend/PlaySession.h"
#include "glrender/Renderer.h"

union SDL_Event;

namespace lapout {

class GameRuntime;
class GameWindow;
class SoundPlayer;
class UIButton;
struct Options;
class World;

// One windowed run: the frame loop that feeds input to the game, steps the
// logic at a fixed rate, and draws the scene, the widgets and the overlays.
class DesktopSession : public ScriptHost {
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
    // False, with `error`, when the renderer cannot start.
    bool Start(std::string& error);
    // Opens watch mode on `replay`; `standalone`: closing it ends the run.
    // False, with `error` naming `name`, when it cannot be replayed here.
    bool Watch(Replay replay, const std::string& name, bool standalone, std::string& error);
    // Opens an online room (the menu's "Race friends", or --join); false,
    // with `error`, when the connection or the hosted server cannot start.
    // A room opened here without a level races on the one the player has reached.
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
    void HandleEvent(const SDL_Event& event);
    void HandleWatchKey(int key);
    bool WatchFrame(double real);
    void DrawFrame(int width, int height, float alpha);
    void DrawPausePanel(float width, float height, float scale);
    void Choose(PausePanel::Choice choice);
    void SetPaused(bool paused);
    void OnKey(int key);
    void OnGamepadButton(int button);
    // Vsync and the frame cap from the setting, or the command line's override.
    void ApplyFrameRate();
    // A button in the window's top-right corner, `width` wide and `top` down
    // (both in unscaled pixels); notes whether the pointer is over it.
    bool CornerButton(const char* id, const char* label, float width, float top, float windowWidth,
                      float scale);
    bool PointerOverControl() const {
        return ui_.PointerOverControl() || panelButtonHovered_ ||
               (online_ && online_->PointerOverControl());
    }
    // Online frames run through the session, when every player's input is in.
    int StepOnline(double real);
    bool FriendsButtonWanted() const;
    void ChooseFriends(FriendsPanel::Choice choice);
    void LeaveOnline();
    // The online race is over here; the window's own races are recorded again.
    void EndOnline();
    // Takes the presses of on-screen controls that online races handle otherwise.
    bool DivertedPress(UIButton& button);
    // The level a new room races on: the one the player has reached.
    std::int32_t RoomLevel() const;

    GameRuntime& runtime_;
    GameWindow& window_;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<PlaySession> play_;  // made once the sound is
    Renderer renderer_;
    UiTheme theme_;
    UiPresenter ui_;
    // Shown for the whole run when progress is not being saved; usually empty.
    std::string saveNotice_;
    KeyBindings keys_;
    KeyBindings::Action capturing_ = KeyBindings::Action::None;
    Gamepads gamepads_;
    FrameOptions frameOptions_;
    FrameRateSetting frameRate_;
    FramePacer pacer_;
    FrameStats stats_;
    bool running_ = true;
    bool panelButtonHovered_ = false;
    bool autoplay_ = false;
    std::optional<PausePanel::Choice> pendingChoice_;
    RaceArchive* archive_ = nullptr;
    Options options_;
    FriendsPanel friends_;
    bool friendsOpen_ = false;
    std::optional<FriendsPanel::Choice> pendingFriends_;
    std::unique_ptr<OnlineRace> online_;
    bool pendingLeave_ = false;
    FixedStep onlineClock_;
    int onlineOwed_ = 0;
    // The world's scene load count when the online race's scene came in: a
    // later load (the result panel's controls) ends the online race here.
    std::optional<std::uint64_t> onlineRaceLoad_;
};

}  // namespace lapout
