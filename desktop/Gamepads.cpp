/*
 * Keeps a list of open SDL controllers in step with the plug and unplug events passed to Handle(),
 * and maps their buttons to game actions. The list holds one SDL reference for each controller in
 * it, given back on removal or in the destructor.
 */
#include "desktop/Gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace lapout {

// Has to run before SDL's controller subsystem is shut down, which GameWindow's destructor does.
Gamepads::~Gamepads() {
    for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // An "added" event comes for every controller present at start too.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // Opening a controller that is already open returns the same pointer with its
            // reference count raised, so a repeat is found by address.
            if (std::find(open_.begin(), open_.end(), pad) == open_.end()) {
                open_.push_back(pad);
            } else {
                SDL_GameControllerClose(pad);  // the extra reference just taken
            }
        }
        return false;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // Removal events carry the instance id, not the device index.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto it = std::find(open_.begin(), open_.end(), pad);
        if (pad == nullptr || it == open_.end()) return false;
        SDL_GameControllerClose(pad);
        open_.erase(it);
        return true;
    }
    return false;
}

std::string Gamepads::Name() const {
    if (open_.empty()) return "";
    const char* name = SDL_GameControllerName(open_.front());
    return name != nullptr ? name : "Gamepad";
}

KeyBindings::Action Gamepads::ActionFor(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyBindings::Action::Jump;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyBindings::Action::Pause;
        default:
            return KeyBindings::Action::None;
    }
}

}  // namespace lapout
