#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/EmitterPlays.h"
#include "online/RollbackStepper.h"
#include "platform/audio/AudioSource.h"
#include "platform/memory/WorldArena.h"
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

// Plays its clip every tenth frame.
class Beeper : public Component {
  public:
    const SoundClip* clip = nullptr;
    int frames = 0;
    void OnFrame() override {
        if (++frames % 10 == 0) gameObject().GetComponent<AudioSource>()->PlayOneShot(clip);
    }
};

// An online race runs frames on a prediction and runs them again once they
// are certain: a play is heard when its frame is first drawn, never again
// when the frame runs again.
TEST(EmitterPlays, AFrameRunAgainAfterARestoreSoundsNothingTwice) {
    WorldArena arena(std::size_t{16} << 20);
    test::TestWorld t(1, &arena);
    const SoundClip beep{"sounds/jump1.wav", "jump", 0.2f};
    GameObject& object = t->CreateObject("beeper");
    auto& source = object.AddComponent<AudioSource>();
    source.group = "effects";
    object.AddComponent<Beeper>().clip = &beep;
    t->RunCreation({&source});
    SoundStage stage;
    EmitterPlays plays;
    Heard heard;
    std::uint64_t known = 0;
    RollbackStepper::Frames frames;
    frames.certain = [&known](std::uint64_t frame) { return frame <= known; };
    frames.apply = [](std::uint64_t, bool) {};
    frames.confirmed = [](std::uint64_t) {};
    RollbackStepper stepper(t.world(), frames, 15);
    std::size_t sounded = 0;
    for (std::uint64_t now = 1; now <= 95; ++now) {
        known = now - now % 8;
        stepper.AdvanceTo(now, 1.0 / 60.0);
        plays.Update(t.world(), stage, heard);
        sounded += heard.Take().size();
    }
    EXPECT_GT(stepper.stats().framesRunAgain, 40u);
    EXPECT_EQ(sounded, 9u);  // frames 10, 20, ... 90
}

}  // namespace
}  // namespace lapout
