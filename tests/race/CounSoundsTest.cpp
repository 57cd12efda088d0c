/*
 * Checks which clip a countdown step plays. The parameterised test puts an audio source and the
 * sounds component on one object, calls the handler by name with the step, then reads the recorded
 * play back from the source.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "race/CounSounds.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

struct Step {
    std::int32_t step;
    bool playsGo;
};

class CounSoundsTest : public ::testing::TestWithParam<Step> {};

TEST_P(CounSoundsTest, StepsBelowFourPlayReadyTheRestPlayGo) {
    TestWorld world;
    GameObject& o = world->CreateObject("Countdown");
    auto& source = o.AddComponent<AudioSource>();
    auto& sounds = o.AddComponent<CounSounds>();
    // Any two distinct clips do; these ship with the game.
    sounds.ready = world->assets().LoadClip("sounds/jump1.wav");
    sounds.go = world->assets().LoadClip("sounds/jump2.wav");
    // Read back after the play, to show that the handler leaves the source's volume as it was set.
    source.volume = 0.3f;
    world->RunCreation({&source, &sounds});

    ASSERT_TRUE(world->Invoke(sounds, "PlaySound", GetParam().step));
    ASSERT_EQ(source.Plays().size(), 1u);
    EXPECT_EQ(source.Plays()[0].clip, GetParam().playsGo ? sounds.go : sounds.ready);
    EXPECT_EQ(source.Volume(), 0.3f);
}

// 3 and 4 sit on either side of the switch; 0 and -1 show that low steps have no floor.
INSTANTIATE_TEST_SUITE_P(Steps, CounSoundsTest,
                         ::testing::Values(Step{3, false}, Step{4, true}, Step{5, true},
                                           Step{0, false}, Step{-1, false}),
                         [](const auto& p) {
                             // A gtest name can't hold a minus sign, so -1 becomes Minus1.
                             const std::int32_t s = p.param.step;
                             return s < 0 ? "Minus" + std::to_string(-s)
                                          : "Step" + std::to_string(s);
                         });

}  // namespace
}  // namespace lapout::test
