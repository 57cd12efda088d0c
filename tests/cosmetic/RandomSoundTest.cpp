/*
 * Checks that a random sound draws one clip at creation and plays it once through the AudioSource
 * on its own object. The tests place the components by hand and pass them to RunCreation directly,
 * then read the emitter's list of plays. Without clips or an emitter the component stays silent
 * and leaves a diagnostic, whereas a scene file that lacks the emitter is refused on loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CosmeticFixture.h"
#include "cosmetic/RandomSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneError.h"

namespace lapout::test {
namespace {

class RandomSoundTest : public CosmeticFixture {
  protected:
    std::vector<const SoundClip*> Ambience() {
        return {tw.assets().LoadClip("sounds/ambience1.wav"),
                tw.assets().LoadClip("sounds/ambience2.wav"),
                tw.assets().LoadClip("sounds/ambience3.wav")};
    }
    // A null emitter puts the sound on a new object without an AudioSource. The sound is not
    // queued for Create, so the caller must run its creation.
    RandomSound& Sound(std::vector<const SoundClip*> clips, AudioSource* emitter) {
        GameObject& o = emitter != nullptr ? emitter->gameObject() : tw->CreateObject("Ambience");
        auto& sound = o.AddComponent<RandomSound>();
        sound.clips = std::move(clips);
        return sound;
    }
};

TEST_F(RandomSoundTest, PlaysTheDrawnClipOnceAtTheEmittersVolume) {
    const auto clips = Ambience();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tw->trace().Clear();
        GameObject& o = tw->CreateObject("Ambience");
        auto& emitter = o.AddComponent<AudioSource>();
        emitter.SetVolume(0.4f);
        RandomSound& sound = Sound(clips, &emitter);
        Random foreseen = Foresee();
        const auto pick = static_cast<std::size_t>(foreseen.Range(0, 3));
        // The emitter comes first in the batch, so it is set up before the sound plays through it.
        tw->RunCreation({&emitter, &sound});
        EXPECT_TRUE(InStep(foreseen));
        // Extra frames would expose a clip that is started again after creation.
        tw.Frames(3);
        ASSERT_EQ(emitter.Plays().size(), 1u);
        EXPECT_EQ(emitter.Plays()[0].clip, clips[pick]);
        EXPECT_FLOAT_EQ(emitter.Plays()[0].volume, 0.4f);
        // Playing takes over the emitter's volume and must leave that setting as it was.
        EXPECT_FLOAT_EQ(emitter.Volume(), 0.4f);
        const auto traced = tw->trace().EventsNamed("random_clip");
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0]["clip"], clips[pick]->path);
    }
}

TEST_F(RandomSoundTest, NoClipsOrNoEmitterPlaysNothingAndSaysSo) {
    GameObject& o = tw->CreateObject("Quiet");
    auto& emitter = o.AddComponent<AudioSource>();
    RandomSound& empty = Sound({}, &emitter);
    tw->RunCreation({&emitter, &empty});
    EXPECT_TRUE(emitter.Plays().empty());
    EXPECT_EQ(LinesWith("RandomSound on \"Quiet\": clips is empty").size(), 1u);

    RandomSound& mute = Sound(Ambience(), nullptr);
    tw->RunCreation({&mute});
    // This message names the new object "Ambience", so the earlier one about "Quiet" cannot be
    // counted here.
    EXPECT_EQ(LinesWith("RandomSound on \"Ambience\": no AudioSource").size(), 1u);
}

TEST_F(RandomSoundTest, SceneFilesNeedAnEmitterBesideTheSound) {
    try {
        tw.LoadScene(R"({"objects": [{"id": "s", "name": "Birdsong",
            "components": [{"type": "RandomSound", "clips": ["sounds/ambience1.wav"]}]}]})");
        // Reached only if the load did not throw. The error must name both the object and the
        // missing component, so that a scene author can find the place.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Birdsong"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("AudioSource"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace lapout::test
