#pragma once

namespace lapout {

class PreferenceStore;

// The player's choices about what the screen does, kept in the preference
// store: whether an elimination shakes the camera.
class LookSettings {
  public:
    static constexpr const char* kScreenShakeKey = "Screen Shake";

    bool screenShake = true;

    // A missing key reads as on; any stored value other than 0 reads as on.
    static LookSettings Load(PreferenceStore& store);
    // Writes only what differs from what the store holds.
    void Save(PreferenceStore& store) const;
};

}  // namespace lapout
