#pragma once

#include <string>

namespace lapout {

// The choices of the panel Esc opens, for every frontend: "Paused" in a race
// (Resume, Restart, Menu) and "Settings" on the menu (Close), both with Quit.
// A frontend draws the panel its own way; PlaySession acts on the choice.
class PauseChoices {
  public:
    enum class Mode { Race, Menu };
    enum class Choice { None, Resume, Restart, Menu, Quit, ToggleFullscreen };

    // The choice a button label stands for in `mode` (scripted runs, the web page).
    static Choice FromLabel(Mode mode, const std::string& label);
    static const char* Title(Mode mode) { return mode == Mode::Race ? "Paused" : "Settings"; }
};

}  // namespace lapout
