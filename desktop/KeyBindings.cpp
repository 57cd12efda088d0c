/*
 * Turns key presses into actions and keeps the player's two chosen keys in the preference store.
 * Load and Bind both check Bindable and keep the two keys different, which For and the swap in
 * Bind count on.
 */
#include "desktop/KeyBindings.h"

#include <SDL_keyboard.h>

#include "frontend/ChangedSetting.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

KeyBindings::KeyBindings() : jump(SDLK_SPACE), pause(SDLK_p) {}

bool KeyBindings::Bindable(Key key) {
    return key != SDLK_UNKNOWN && key != SDLK_ESCAPE && key != SDLK_F11;
}

KeyBindings KeyBindings::Load(PreferenceStore& store) {
    KeyBindings keys;
    const KeyBindings defaults;
    const Key jump = store.GetInt(kJumpKey, defaults.jump);
    const Key pause = store.GetInt(kPauseKey, defaults.pause);
    // A damaged pair (both on one key, a key that cannot be bound) falls
    // back to the defaults as a whole rather than leaving an action keyless.
    if (Bindable(jump) && Bindable(pause) && jump != pause) {
        keys.jump = jump;
        keys.pause = pause;
    }
    return keys;
}

void KeyBindings::Save(PreferenceStore& store) const {
    for (const auto& [name, key] : {std::pair{kJumpKey, jump}, std::pair{kPauseKey, pause}}) {
        ChangedSetting::SetInt(store, name, key);
    }
}

KeyBindings::Action KeyBindings::For(Key key) const {
    // The chosen keys are tested first, so with pause bound to W, W pauses instead of jumping.
    if (key == jump) return Action::Jump;
    if (key == pause) return Action::Pause;
    if (key == SDLK_ESCAPE) return Action::Pause;
    if (key == SDLK_UP || key == SDLK_w) return Action::Jump;
    return Action::None;
}

bool KeyBindings::Bind(Action action, Key key) {
    if (action == Action::None || !Bindable(key)) return false;
    Key& mine = action == Action::Jump ? jump : pause;
    Key& other = action == Action::Jump ? pause : jump;
    // With jump on Space and pause on P, binding jump to P moves pause to Space. Binding an action
    // to the key it already has changes nothing.
    if (other == key) other = mine;
    mine = key;
    return true;
}

std::string KeyBindings::KeyName(Key key) {
    const char* name = SDL_GetKeyName(key);
    return name != nullptr && *name != '\0' ? name : "?";
}

}  // namespace lapout
