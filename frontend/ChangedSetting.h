#pragma once

namespace lapout {

class PreferenceStore;

// The settings panels save whenever the player leaves them, and most of what
// they save is what the store already holds: these write a value only when
// the store has none under the key, or one that differs (another type
// included), so a look at the settings does not rewrite the saves.
class ChangedSetting {
  public:
    static void SetInt(PreferenceStore& store, const char* key, int value);
    static void SetFloat(PreferenceStore& store, const char* key, float value);
};

}  // namespace lapout
