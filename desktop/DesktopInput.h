#pragma once

#include <string>

#include "desktop/Gamepads.h"
#include "desktop/KeyBindings.h"

union SDL_Event;

namespace lapout {

class FrameRateSetting;
class PreferenceStore;
class WatchMode;

// The window's input: SDL's events from the keyboard, the pointer, touches
// and gamepads, turned into the few things a player can ask of the game,
// through the bindings the player chose. Watching a replay, the keys steer
// the replay and nothing reaches the game.
class DesktopInput {
  public:
    // What the events ask for.
    class Host {
      public:
        virtual ~Host() = default;
        virtual void Quit() = 0;
        virtual void ToggleFullscreen() = 0;
        virtual void TogglePause() = 0;
        // The window lost the player's attention (focus, a pad gone).
        virtual void PauseForAbsence(bool padLeft) = 0;
        virtual void PressJump() = 0;
        // The replay being watched, or nullptr.
        virtual WatchMode* Watching() = 0;
        // Keys and pad buttons jump rather than move through the controls.
        virtual bool Racing() const = 0;
        // A click there is a press of a control, not a jump.
        virtual bool PointerOverControl() const = 0;
    };

    void Load(PreferenceStore& store) {
        store_ = &store;
        keys_ = KeyBindings::Load(store);
    }
    void Handle(const SDL_Event& event, Host& host);
    // A scripted key ("esc", "p", "f11").
    void PressKey(const std::string& name, Host& host);
    // The controls rows of the pause panel: the keys, the pad, the frame rate.
    // Returns whether the frame rate was changed.
    bool DrawControlsRows(FrameRateSetting& frameRate);
    // The pause panel closed: a key being chosen is not.
    void StopCapturing() { capturing_ = KeyBindings::Action::None; }
    bool PadConnected() const { return gamepads_.Connected(); }

  private:
    static void SteerReplay(int key, WatchMode& watch);
    void OnKey(int key, Host& host);
    void OnGamepadButton(int button, Host& host);

    KeyBindings keys_;
    KeyBindings::Action capturing_ = KeyBindings::Action::None;
    PreferenceStore* store_ = nullptr;
    Gamepads gamepads_;
};

}  // namespace lapout
