/*
 * Checks that an audio source keeps a record of each clip played, with its volume and time, and
 * writes a matching "sound" event to the world's trace. The volume belongs to the source, is held
 * between 0 and 1, and applies to later plays until it is set again.
 */
#include "ComponentFixture.h"
#include "platform/audio/AudioSource.h"

namespace lapout::test {
namespace {

using AudioSourceTest = ComponentFixture;

TEST_F(AudioSourceTest, PlaysRecordClipVolumeAndTimeAndTheVolumeStays) {
    const SoundClip jump{"sounds/jump.wav", "jump", 0.2f};
    const SoundClip land{"sounds/land.wav", "land", 0.1f};
    GameObject& runner = world.CreateObject("runner");
    auto& source = runner.AddComponent<AudioSource>();
    // The component is added by hand, not loaded from a scene, so the test runs its creation step
    // itself.
    world.RunCreation({&source});

    source.SetVolume(0.4f);
    source.PlayOneShot(&jump);
    // Lets world time move on, so the two plays get different times.
    Frames(3);
    source.PlayOneShot(&land);  // same setting, no new SetVolume
    // A null clip must leave neither a record nor a trace event; both counts below stay at 2.
    source.PlayOneShot(nullptr);

    ASSERT_EQ(source.Plays().size(), 2u);
    EXPECT_EQ(source.Plays()[0].clip, &jump);
    EXPECT_FLOAT_EQ(source.Plays()[0].volume, 0.4f);
    EXPECT_EQ(source.Plays()[1].clip, &land);
    EXPECT_FLOAT_EQ(source.Plays()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(source.Plays()[1].time, world.Time());
    EXPECT_GT(source.Plays()[1].time, source.Plays()[0].time);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);

    const auto sounds = world.trace().EventsNamed("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["object"], "runner");
    EXPECT_EQ(sounds[0]["clip"], "jump");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.4f);
}

TEST_F(AudioSourceTest, VolumeIsClampedWhenSetAndWhenLoaded) {
    LoadObjects(R"([{"name": "loud", "components": [{"type": "AudioSource", "volume": 3}]},
                    {"name": "quiet", "components": [{"type": "AudioSource", "volume": -1}]}])");
    EXPECT_FLOAT_EQ(On<AudioSource>("loud").Volume(), 1.0f);
    EXPECT_FLOAT_EQ(On<AudioSource>("quiet").Volume(), 0.0f);
    On<AudioSource>("loud").SetVolume(1.5f);
    EXPECT_FLOAT_EQ(On<AudioSource>("loud").Volume(), 1.0f);
    On<AudioSource>("loud").SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(On<AudioSource>("loud").Volume(), 0.0f);
}

}  // namespace
}  // namespace lapout::test
