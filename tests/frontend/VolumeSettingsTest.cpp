/*
 * Checks how the four volume levels are loaded from a preference store, saved to it and combined
 * into a gain per sound group. Every test makes its own in-memory store or settings, so nothing
 * carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "frontend/VolumeSettings.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

// Compares exactly, without tolerance, so callers use levels such as 0.25 and 0.75 that a float
// holds without rounding.
void ExpectLevels(const VolumeSettings& s, float master, float effects, float ambience,
                  float music) {
    EXPECT_EQ(s.master, master);
    EXPECT_EQ(s.effects, effects);
    EXPECT_EQ(s.ambience, ambience);
    EXPECT_EQ(s.music, music);
}

TEST(VolumeSettings, AFreshStoreMeansFullVolume) {
    MemoryPreferenceStore store;
    ExpectLevels(VolumeSettings::Load(store), 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST(VolumeSettings, SavedLevelsComeBack) {
    MemoryPreferenceStore store;
    VolumeSettings s;
    s.master = 0.5f;
    s.effects = 0.25f;
    // Zero must come back as zero: a load that took it for a missing value would give 1.
    s.ambience = 0.0f;
    s.music = 0.75f;
    s.Save(store);
    ExpectLevels(VolumeSettings::Load(store), 0.5f, 0.25f, 0.0f, 0.75f);
}

TEST(VolumeSettings, StoredValuesOutOfRangeAreClamped) {
    MemoryPreferenceStore store;
    store.SetFloat(VolumeSettings::kMasterKey, 3.0f);
    store.SetFloat(VolumeSettings::kEffectsKey, -1.0f);
    store.SetString(VolumeSettings::kAmbienceKey, "loud");  // another type reads as the default
    // 3 comes down to 1 and -1 up to 0; music was never stored and gets its default.
    ExpectLevels(VolumeSettings::Load(store), 1.0f, 0.0f, 1.0f, 1.0f);
}

TEST(VolumeSettings, GainIsMasterTimesTheGroup) {
    VolumeSettings s;
    s.master = 0.5f;
    s.effects = 0.5f;
    s.ambience = 0.2f;
    s.music = 0.8f;
    struct Case {
        const char* group;
        float gain;
    };
    // With master at 0.5, ambience gives 0.5 * 0.2 = 0.1 and music 0.5 * 0.8 = 0.4. A name that is
    // no known group still sounds, here with the same 0.25 as effects.
    for (const Case c : {Case{"effects", 0.25f}, Case{"ambience", 0.1f}, Case{"music", 0.4f},
                         Case{"something else", 0.25f}}) {
        SCOPED_TRACE(c.group);
        EXPECT_FLOAT_EQ(s.Gain(c.group), c.gain);
    }
    s.master = 0.0f;
    EXPECT_EQ(s.Gain("ambience"), 0.0f);
}

}  // namespace
}  // namespace lapout
