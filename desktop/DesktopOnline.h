#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/FriendsPanel.h"
#include "desktop/OnlineRace.h"
#include "frontend/FixedStep.h"

namespace lapout {

class GameRuntime;
class PlaySession;
class UIButton;
class UiTheme;

// The window's way into online races: the friends form on the menu, and the
// online room once one is open, from its lobby to the race's result. While
// the room's race runs its frames are the room's: they wait for every
// player's input, and the play session only follows them.
class DesktopOnline {
  public:
    // A race that goes out of step leaves its replay in `bugReportDir`.
    DesktopOnline(GameRuntime& runtime, PlaySession& play, std::filesystem::path bugReportDir);
    ~DesktopOnline();

    // The server last used, from the saved values.
    void LoadForm();
    // Opens a room (the form's, or --join's); false, with `error`, when the
    // connection or the hosted server cannot start. A room opened without
    // a level races on the one the player has reached.
    bool Join(const FriendsForm::Request& request, std::string& error);

    // Once per drawn frame, before the logic: what the panels chose last
    // frame, and the network's work.
    void Update();
    bool Open() const { return online_ != nullptr; }
    // The room's race is loaded: its frames are run by Step, not the session.
    bool Racing() const { return online_ && online_->RaceLoaded(); }
    // The room's race has its result: its frames run on only as far as the
    // others, who stop at the result, let them.
    bool RaceOver() const { return Racing() && online_->phase() == OnlineSession::Phase::Finished; }
    // Runs the race frames `realSeconds` owe, as far as every player's
    // input allows. Returns how many ran.
    int Step(double realSeconds);
    // Each correction of what was drawn of the others since the last call:
    // the farthest one runner moved by it, world units.
    std::vector<double> TakeCorrectionJumps() { return std::exchange(correctionJumps_, {}); }
    // How far the drawn moment lies past the last race frame.
    float Alpha() const;

    bool FriendsOpen() const { return friendsOpen_; }
    void CloseFriends() { friendsOpen_ = false; }
    // Online races start from the menu, below its settings control.
    bool FriendsButtonWanted() const;
    // Race friends, asking for the player's name first while it is the default.
    void OpenFriends();

    void DrawFriends(float width, float height, float scale);
    void DrawRoom(const UiTheme& theme, float width, float height, float scale);
    // Scripted presses; true when the label was one of theirs.
    bool PressFriends(const std::string& label);
    bool PressRoom(const std::string& label);
    bool TextShown(const std::string& text) const;
    bool PointerOverControl() const { return online_ && online_->PointerOverControl(); }

    // Every machine applies the press at the same later frame.
    void PressJump(bool adOnScreen);
    // Esc: online there is no pause; it offers leaving (the lobby just leaves).
    void Escape();
    // The presses of on-screen controls that online races handle otherwise:
    // true when taken here.
    bool DivertedPress(UIButton& button);

  private:
    std::vector<double> correctionJumps_;
    void Choose(FriendsPanel::Choice choice);
    void Leave();
    void End();
    std::int32_t RoomLevel() const;

    GameRuntime& runtime_;
    PlaySession& play_;
    std::filesystem::path bugReportDir_;
    FriendsPanel friends_;
    bool friendsOpen_ = false;
    std::optional<FriendsPanel::Choice> pendingFriends_;
    std::unique_ptr<OnlineRace> online_;
    bool pendingLeave_ = false;
    FixedStep clock_;
    int owed_ = 0;
    // The world's scene load count when the room's race came in: a later
    // load (the result panel's controls) ends the online race here.
    std::optional<std::uint64_t> raceLoad_;
    int roomLoads_ = 0;  // the session's race loads that raceLoad_ stands for
};

}  // namespace lapout
