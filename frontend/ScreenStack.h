#pragma once

#include <vector>

namespace lapout {

// What a frontend shows, as a stack of screens, and the one order they come
// in: a screen higher up is drawn over the ones below it and is offered a
// press first. The game's own screens (the menu, a race, its result) are
// the world's widgets and always at the bottom; what a frontend adds over
// them is decided here from a few facts, so every frontend stacks them alike.
class ScreenStack {
  public:
    enum class Screen {
        Watch,       // a replay, with its controls; nothing of the game is shown
        Pause,       // the pause panel (in a race) or the settings (on the menu)
        Lobby,       // an online room before its race: the code, who is here
        OnlineRace,  // an online race's roster, waits and leave offer, over the race
        Friends,     // the form that opens or joins an online room
        Ad,          // a full-screen ad
        Result,      // a race whose player's part is decided: the result panel
        Race,        // a race under way, with the corner control that pauses
        Menu,        // the menu, with the corner controls for settings and friends
    };

    struct Facts {
        bool watching = false;
        bool paused = false;
        bool friendsOpen = false;
        bool online = false;        // an online room is open
        bool onlineRacing = false;  // ... and its race's scene is loaded
        bool adOnScreen = false;
        bool inRace = false;       // the scene is a race
        bool raceDecided = false;  // ... whose player has won, is out, or it is over
    };

    explicit ScreenStack(const Facts& facts);

    // Top first; never empty, and the last is one of the game's own screens
    // (or Watch, alone).
    const std::vector<Screen>& TopFirst() const { return screens_; }
    Screen Top() const { return screens_.front(); }
    // The game's screen at the bottom: Menu, Race or Result (Watch when watching).
    Screen Game() const { return screens_.back(); }
    // Shown, and nothing above it keeps presses from it.
    bool TakesPresses(Screen screen) const;
    // A screen that keeps every press from the screens below it.
    static bool Covers(Screen screen);

  private:
    std::vector<Screen> screens_;
};

}  // namespace lapout
