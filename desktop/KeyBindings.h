#pragma once

#include <cstdint>
#include <string>

namespace lapout {

class PreferenceStore;

// Which keys jump and pause, as the player set them in the settings, kept
// in the preference store as SDL key codes (stable across SDL 2 releases).
// Besides the two keys the player chooses, Up and W also jump and Esc
// always pauses: Esc is never given away, so a player who binds keys
// strangely can still reach the settings. A chosen key wins over those.
class KeyBindings {
  public:
    using Key = std::int32_t;  // an SDL_Keycode
    enum class Action { None, Jump, Pause };

    static constexpr const char* kJumpKey = "Key Jump";
    static constexpr const char* kPauseKey = "Key Pause";

    Key jump;
    Key pause;

    KeyBindings();

    static KeyBindings Load(PreferenceStore& store);
    // Writes only the bindings that differ from what the store holds.
    void Save(PreferenceStore& store) const;

    // What a pressed key does.
    Action For(Key key) const;
    // Binds `key` to `action`; a key the other action had is swapped, so
    // that no key does two things. False (nothing changes) for keys that
    // cannot be bound: Esc, F11 (fullscreen) and the unknown key.
    bool Bind(Action action, Key key);
    // The key's name as the keyboard shows it ("Space", "P").
    static std::string KeyName(Key key);

  private:
    static bool Bindable(Key key);
};

}  // namespace lapout
