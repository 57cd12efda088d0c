#include <gtest/gtest.h>

#include "frontend/VolumeSettings.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

TEST(VolumeSettings, AFreshStoreMeansFullVolume) {
    MemoryPreferenceStore store;
    const VolumeSettings s = VolumeSettings::Load(store);
    EXPECT_EQ(s.master, 1.0f);
    EXPECT_EQ(s.effects, 1.0f);
    EXPECT_EQ(s.ambience, 1.0f);
    EXPECT_EQ(s.music, 1.0f);
}

TEST(VolumeSettings, SavedLevelsComeBack) {
    MemoryPreferenceStore store;
    VolumeSettings s;
    s.master = 0.5f;
    s.effects = 0.25f;
    s.ambience = 0.0f;
    s.music = 0.75f;
    s.Save(store);
    const VolumeSettings back = VolumeSettings::Load(store);
    EXPECT_EQ(back.master, 0.5f);
    EXPECT_EQ(back.effects, 0.25f);
    EXPECT_EQ(back.ambience, 0.0f);
    EXPECT_EQ(back.music, 0.75f);
}

TEST(VolumeSettings, StoredValuesOutOfRangeAreClamped) {
    MemoryPreferenceStore store;
    store.SetFloat(VolumeSettings::kMasterKey, 3.0f);
    store.SetFloat(VolumeSettings::kEffectsKey, -1.0f);
    store.SetString(VolumeSettings::kAmbienceKey, "loud");  // another type reads as the default
    const VolumeSettings s = VolumeSettings::Load(store);
    EXPECT_EQ(s.master, 1.0f);
    EXPECT_EQ(s.effects, 0.0f);
    EXPECT_EQ(s.ambience, 1.0f);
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
