#pragma once

#include <string>
#include <vector>

#include "desktop/KeyBindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace lapout {

// The game controllers plugged in, through SDL's game controller API, which
// names buttons by their place on an Xbox-style pad whatever the make: A is
// the bottom face button (Cross on a PlayStation pad), Start the right one
// of the middle pair. A jumps, Start pauses; in menus Dear ImGui's gamepad
// navigation moves with the D-pad and presses with A.
class Gamepads {
  public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Opens the controller of an "added" event and closes that of a
    // "removed" one. Returns true for a removal of an open controller.
    bool Handle(const SDL_Event& event);
    bool Connected() const { return !open_.empty(); }
    // The first controller's name, empty when none is connected.
    std::string Name() const;

    // What a pressed controller button does in play.
    static KeyBindings::Action ActionFor(int button);

  private:
    std::vector<_SDL_GameController*> open_;
};

}  // namespace lapout
