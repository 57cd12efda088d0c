/*
 * Turns SDL events and scripted key names into calls on a Host, or into steering of the replay
 * while one is watched. Handle sorts the live events: key presses go on to OnKey, pad buttons to
 * OnGamepadButton, clicks and touches straight to a jump. Choosing a new key runs through shared
 * state: DrawControlsRows marks the action being bound, and the next key that reaches OnKey binds
 * it instead of playing.
 */
#include "desktop/DesktopInput.h"

#include <SDL.h>
#include <imgui.h>

#include "desktop/ControlsRows.h"
#include "frontend/WatchMode.h"

namespace lapout {

void DesktopInput::SteerReplay(int key, WatchMode& watch) {
    if (key == SDLK_ESCAPE) {
        watch.Close();
    } else if (key == SDLK_SPACE || key == SDLK_p) {
        watch.TogglePause();
    } else if (key == SDLK_LEFT || key == SDLK_MINUS) {
        watch.Slower();
    } else if (key == SDLK_RIGHT || key == SDLK_PLUS || key == SDLK_EQUALS) {
        watch.Faster();
    }
}

void DesktopInput::Handle(const SDL_Event& event, Host& host) {
    const ImGuiIO& io = ImGui::GetIO();
    WatchMode* watch = host.Watching();
    // F11 and key repeats fall through to the switch, so fullscreen still toggles during a replay
    // and a held key steers only once.
    if (watch != nullptr && event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        event.key.keysym.sym != SDLK_F11) {
        SteerReplay(event.key.keysym.sym, *watch);
        return;
    }
    // With a replay on screen only quitting and key presses get past here, so clicks, pad buttons
    // and a lost focus cannot act on the game underneath.
    if (watch != nullptr && event.type != SDL_QUIT && event.type != SDL_KEYDOWN) return;
    switch (event.type) {
        case SDL_QUIT:
            host.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.PauseForAbsence(false);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            // Tested before the text check and OnKey, so F11 works while a name is typed and
            // cannot be captured as a binding.
            if (event.key.keysym.sym == SDLK_F11) {
                host.ToggleFullscreen();
            } else if (!io.WantTextInput) {  // typing a name is not playing
                OnKey(event.key.keysym.sym, host);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that goes away mid-race leaves its player without controls.
            if (gamepads_.Handle(event)) host.PauseForAbsence(true);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            OnGamepadButton(event.cbutton.button, host);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; their copies as clicks are skipped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !host.PointerOverControl()) {
                host.PressJump();
            }
            break;
        case SDL_FINGERDOWN:
            if (!host.PointerOverControl()) host.PressJump();
            break;
        default:
            break;
    }
}

void DesktopInput::PressKey(const std::string& name, Host& host) {
    if (WatchMode* watch = host.Watching(); watch != nullptr && name != "f11") {
        // Any scripted name other than esc counts as P here and toggles the replay's pause.
        SteerReplay(name == "esc" ? SDLK_ESCAPE : SDLK_p, *watch);
        return;
    }
    if (name == "f11") {
        host.ToggleFullscreen();
    } else if (name == "esc" || name == "p") {
        host.TogglePause();
    }
}

void DesktopInput::OnKey(int key, Host& host) {
    if (capturing_ != KeyBindings::Action::None) {
        // Escape cancels the choice and leaves the bindings as they were. They are saved only when
        // Bind accepts the key and Load has supplied a store.
        if (key != SDLK_ESCAPE && keys_.Bind(capturing_, key) && store_ != nullptr)
            keys_.Save(*store_);
        // Capturing ends even when Bind refuses the key, and the return keeps the same press from
        // also pausing or jumping.
        capturing_ = KeyBindings::Action::None;
        return;
    }
    switch (keys_.For(key)) {
        case KeyBindings::Action::Pause:
            host.TogglePause();
            break;
        case KeyBindings::Action::Jump:
            host.PressJump();
            break;
        case KeyBindings::Action::None:
            break;
    }
}

void DesktopInput::OnGamepadButton(int button, Host& host) {
    switch (Gamepads::ActionFor(button)) {
        case KeyBindings::Action::Pause:
            host.TogglePause();
            break;
        case KeyBindings::Action::Jump:
            // Elsewhere A presses the control the D-pad chose (ImGui's navigation).
            if (host.Racing()) host.PressJump();
            break;
        case KeyBindings::Action::None:
            break;
    }
}

bool DesktopInput::DrawControlsRows(FrameRateSetting& frameRate) {
    const ControlsRows::Changes picked =
        ControlsRows::Draw(frameRate, keys_, capturing_, gamepads_.Name());
    // None means no key's button was pressed this frame, so an action chosen earlier keeps waiting
    // for its key.
    if (picked.capture != KeyBindings::Action::None) capturing_ = picked.capture;
    return picked.frameRate;
}

}  // namespace lapout
