#pragma once

#include <functional>
#include <string>

#include "desktop/SettingsPanel.h"
#include "frontend/PauseChoices.h"

namespace lapout {

class LookSettings;
struct VolumeSettings;

// The panel Esc opens: "Paused" in a race (Resume, Restart, Menu) and
// "Settings" on the menu (Close), both with the settings rows, rows the
// caller draws into it, and Quit. Drawn centred over the dimmed game.
class PausePanel {
  public:
    using Mode = PauseChoices::Mode;
    using Choice = PauseChoices::Choice;

    // Draws the panel; `changed` says which settings the player changed.
    // `moreRows` draws the caller's rows below them.
    static Choice Draw(Mode mode, float windowWidth, float windowHeight, float scale,
                       VolumeSettings& levels, LookSettings& looks, bool fullscreen,
                       SettingsPanel::Rows& changed, const std::function<void()>& moreRows = {});
    static Choice FromLabel(Mode mode, const std::string& label) {
        return PauseChoices::FromLabel(mode, label);
    }
    static const char* Title(Mode mode) { return PauseChoices::Title(mode); }
};

}  // namespace lapout
