#pragma once

#include <string>

#include "desktop/KeyBindings.h"
#include "frontend/FrameRateSetting.h"

namespace lapout {

// The settings rows for how the game is played and paced: the frame-rate
// choice, the jump and pause keys (press the button, then the new key) and
// what the gamepad does. Drawn inside the settings panel's window.
class ControlsRows {
  public:
    struct Changes {
        bool frameRate = false;
        // The player pressed a key's button: the next key pressed binds it.
        KeyBindings::Action capture = KeyBindings::Action::None;
    };

    // `capturing` is the action whose key is being chosen now, if any;
    // `gamepad` the connected controller's name, empty for none.
    static Changes Draw(FrameRateSetting& frameRate, const KeyBindings& keys,
                        KeyBindings::Action capturing, const std::string& gamepad);
};

}  // namespace lapout
