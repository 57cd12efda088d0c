#pragma once

namespace lapout {

class PreferenceStore;

// The player's choices about what the screen does, kept in the preference
// store: whether an elimination shakes the camera, and whether the ghost of
// the level's best win races along.
class LookSettings {
  public:
    static constexpr const char* kScreenShakeKey = "Screen Shake";
    static constexpr const char* kGhostKey = "Ghost Shown";

    bool screenShake = true;
    bool ghost = true;

    // A missing key reads as on; any stored value other than 0 reads as on.
    static LookSettings Load(PreferenceStore& store);
    // Writes only what differs from what the store holds.
    void Save(PreferenceStore& store) const;
};

}  // namespace lapout
