#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/EmitterPlays.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Assets.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// What the emitters handed on, one line each.
struct Heard : EmitterOutput {
    std::vector<std::string> lines;
    void PlayOnce(const std::string& clip, const std::string& group, float volume,
                  Placement) override {
        lines.push_back("once " + clip + " " + group + " " + std::to_string(volume));
    }
    void StartAmbience(std::uint64_t, const std::string& clip, const std::string&, float,
                       Placement) override {
        lines.push_back("ambience " + clip);
    }
    void EndAmbience(std::uint64_t) override { lines.push_back("end ambience"); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct EmitterFixture {
    test::TestWorld t;
    SoundStage stage;
    EmitterPlays plays;
    Heard heard;
    const SoundClip jump{"sounds/jump1.wav", "jump", 0.2f};
    const SoundClip wind{"sounds/ambience1.wav", "wind", 12.0f};

    AudioSource& Emitter(const std::string& name, const std::string& group) {
        GameObject& object = t->CreateObject(name);
        auto& source = object.AddComponent<AudioSource>();
        source.group = group;
        t->RunCreation({&source});
        return source;
    }
    std::vector<std::string> Update() {
        plays.Update(t.world(), stage, heard);
        return heard.Take();
    }
};

using Lines = std::vector<std::string>;

TEST(EmitterPlays, EachPlaySoundsOnceAndStalePlaysAreSkipped) {
    EmitterFixture f;
    AudioSource& source = f.Emitter("runner", "effects");
    source.SetVolume(0.5f);
    source.PlayOneShot(&f.jump);
    EXPECT_EQ(f.Update(), Lines{"once sounds/jump1.wav effects 0.500000"});
    EXPECT_EQ(f.Update(), Lines{});

    // An emitter first seen long after its plays: old news, not a burst of sound.
    AudioSource& late = f.Emitter("late", "effects");
    late.PlayOneShot(&f.jump);
    f.t.Frames(60);
    source.PlayOneShot(&f.jump);
    EXPECT_EQ(f.Update(), Lines{"once sounds/jump1.wav effects 0.500000"});
}

// An ambience loops until its emitter is gone; a new one on the same
// emitter takes over, and a scene change ends it once.
TEST(EmitterPlays, AmbienceLoopsUntilItsEmitterIsGone) {
    EmitterFixture f;
    AudioSource& source = f.Emitter("course", "ambience");
    source.PlayOneShot(&f.wind);
    EXPECT_EQ(f.Update(), Lines{"ambience sounds/ambience1.wav"});
    f.t.Frames(1);
    EXPECT_EQ(f.Update(), Lines{});
    source.PlayOneShot(&f.wind);
    EXPECT_EQ(f.Update(), Lines{"ambience sounds/ambience1.wav"});

    f.t->Destroy(source.gameObject());
    f.t.Frames(1);
    EXPECT_EQ(f.Update(), Lines{"end ambience"});
    EXPECT_EQ(f.Update(), Lines{});
}

}  // namespace
}  // namespace lapout
