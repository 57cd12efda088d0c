#pragma once

#include <string>

namespace lapout {

class PreferenceStore;

// The player's sound levels: a master volume, one per group of emitters
// ("effects", "ambience") and one for the music, each 0 to 1, kept in the
// preference store.
class VolumeSettings {
  public:
    static constexpr const char* kMasterKey = "Volume Master";
    static constexpr const char* kEffectsKey = "Volume Effects";
    static constexpr const char* kAmbienceKey = "Volume Ambience";
    static constexpr const char* kMusicKey = "Volume Music";

    float master = 1.0f;
    float effects = 1.0f;
    float ambience = 1.0f;
    float music = 1.0f;

    // Missing keys read as full volume; stored values outside 0..1 are clamped.
    static VolumeSettings Load(PreferenceStore& store);
    // Writes only the levels that differ from what the store holds.
    void Save(PreferenceStore& store) const;

    // What a sound of `group` ("effects", "ambience", "music") is multiplied
    // by; an unknown group counts as effects, so that nothing plays outside
    // the player's control.
    float Gain(const std::string& group) const;
};

}  // namespace lapout
