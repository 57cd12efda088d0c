/*
 * Loads and saves four volume levels in a preference store and multiplies the master by a group's
 * level into one gain, clamping levels on load, save and use alike.
 */
#include "frontend/VolumeSettings.h"

#include <algorithm>
#include <cmath>

#include "frontend/ChangedSetting.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

float Level(float v) {
    // Tested before the clamp, whose comparisons a NaN would slip through; either infinity also
    // becomes full volume.
    if (!std::isfinite(v)) return 1.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

void Keep(PreferenceStore& store, const char* key, float value) {
    ChangedSetting::SetFloat(store, key, Level(value));
}

}  // namespace

VolumeSettings VolumeSettings::Load(PreferenceStore& store) {
    VolumeSettings s;
    s.master = Level(store.GetFloat(kMasterKey, 1.0f));
    s.effects = Level(store.GetFloat(kEffectsKey, 1.0f));
    s.ambience = Level(store.GetFloat(kAmbienceKey, 1.0f));
    s.music = Level(store.GetFloat(kMusicKey, 1.0f));
    return s;
}

void VolumeSettings::Save(PreferenceStore& store) const {
    Keep(store, kMasterKey, master);
    Keep(store, kEffectsKey, effects);
    Keep(store, kAmbienceKey, ambience);
    Keep(store, kMusicKey, music);
}

float VolumeSettings::Gain(const std::string& group) const {
    // An unknown group name falls back to the effects level; master 0.5 with music 0.4 gives 0.2.
    const float groupLevel = group == "ambience" ? ambience : group == "music" ? music : effects;
    return Level(master) * Level(groupLevel);
}

}  // namespace lapout
