#pragma once

#include <functional>
#include <string>

#include "desktop/SettingsPanel.h"

namespace lapout {

class LookSettings;
struct VolumeSettings;

// The panel Esc opens: "Paused" in a race (Resume, Restart, Menu) and
// "Settings" on the menu (Close), both with the settings rows, rows the
// caller draws into it, and Quit. Drawn centred over the dimmed game.
class PausePanel {
  public:
    enum class Mode { Race, Menu };
    enum class Choice { None, Resume, Restart, Menu, Quit, ToggleFullscreen };

    // Draws the panel; `changed` says which settings the player changed.
    // `moreRows` draws the caller's rows below them.
    static Choice Draw(Mode mode, float windowWidth, float windowHeight, float scale,
                       VolumeSettings& levels, LookSettings& looks, bool fullscreen,
                       SettingsPanel::Rows& changed, const std::function<void()>& moreRows = {});
    // The choice a button label stands for in `mode`, for scripted runs.
    static Choice FromLabel(Mode mode, const std::string& label);
    static const char* Title(Mode mode) { return mode == Mode::Race ? "Paused" : "Settings"; }
};

}  // namespace lapout
