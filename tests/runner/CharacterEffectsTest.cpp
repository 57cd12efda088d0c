/*
 * Checks the sounds and the death burst that a runner's effects produce, by calling the effects
 * directly or by driving the movement that triggers them. Results are read from the audio source's
 * list of plays, the trace and the objects left in the world. A test that needs other clips or
 * another burst template sets them after AddRunner and before Create. The burst tests step
 * half-second frames, so that a life time of many seconds takes few steps.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/OperationArgument.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"
#include "runner/DeathExplosion.h"
#include "tests/support/RunnerFixture.h"

namespace lapout::test {
namespace {

class CharacterEffectsTest : public RunnerFixture {
  protected:
    // Names come in the order the clips were played, so index 0 is the first sound since the
    // runner was made.
    std::vector<std::string> PlayedClips(const TestRunner& r) const {
        std::vector<std::string> names;
        for (const AudioSource::Play& play : r.audio->Plays()) names.push_back(play.clip->name);
        return names;
    }
    std::vector<float> PlayedVolumes(const TestRunner& r) const {
        std::vector<float> volumes;
        for (const AudioSource::Play& play : r.audio->Plays()) volumes.push_back(play.volume);
        return volumes;
    }
};

// The emitter has a single volume that each effect sets again, so the second jump must bring it
// back from 1.0 to 0.5. The list of plays keeps the volume each sound had.
TEST_F(CharacterEffectsTest, JumpsPlayAtHalfVolumeLandingsAtFullAndTheEmitterKeepsTheLast) {
    TestRunner r = AddRunner({0.0f, 5.0f, 0.0f});
    Create();
    r.effects->Jump();
    EXPECT_EQ(r.audio->Volume(), 0.5f);
    r.effects->Landing();
    EXPECT_EQ(r.audio->Volume(), 1.0f);
    r.effects->Jump();
    EXPECT_EQ(r.audio->Volume(), 0.5f);
    EXPECT_EQ(PlayedVolumes(r), (std::vector<float>{0.5f, 1.0f, 0.5f}));
    const auto clips = PlayedClips(r);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // "jump". Which clip of the list came up is left open.
    EXPECT_EQ(clips[0].rfind("jump", 0), 0u);
    EXPECT_EQ(clips[1].rfind("land", 0), 0u);
    EXPECT_EQ(clips[2].rfind("jump", 0), 0u);
}

TEST_F(CharacterEffectsTest, EachClipOfAListCanComeUpAndASingleClipAlwaysDoes) {
    TestRunner pair = AddRunner({0.0f, 5.0f, 0.0f});
    TestRunner single = AddRunner({3.0f, 5.0f, 0.0f});
    single.effects->landing = {assets.LoadClip("sounds/land2.wav")};
    Create();
    // If both clips are equally likely, the chance that 40 picks miss one of them is 2 * 0.5^40,
    // about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        pair.effects->Jump();
        single.effects->Landing();
    }
    const auto pairClips = PlayedClips(pair);
    EXPECT_EQ(std::set<std::string>(pairClips.begin(), pairClips.end()),
              (std::set<std::string>{"jump1", "jump2"}));
    const auto singleClips = PlayedClips(single);
    EXPECT_EQ(std::set<std::string>(singleClips.begin(), singleClips.end()),
              (std::set<std::string>{"land2"}));
}

TEST_F(CharacterEffectsTest, RunnerWithoutClipsIsSilentAndStillFallsLandsAndJumps) {
    Floor(-5.0f, 5.0f, 0.0f);
    // One unit above its resting height, so it really has to fall. Fall steps grow by 0.981/60 =
    // 0.01635 a frame: 11 frames cover 66 * 0.01635 = 1.08, and the next ground check lands it,
    // well within the 60 frames allowed.
    TestRunner r = AddRunner(OnFloor(0.0f, 0.0f) + Vec3{0.0f, 1.0f, 0.0f});
    r.effects->jumps.clear();
    r.effects->landing.clear();
    Create();
    ASSERT_TRUE(StepUntil([&] { return r.movement->IsGrounded(); }, 60));
    r.movement->Unfreze();
    r.movement->Jump();
    Step();
    EXPECT_EQ(r.movement->Velocity().y, kJumpForce);
    // A launch sets the upward speed to 30 outright, replacing what is left of the jump made a
    // frame earlier.
    r.movement->highJump = true;
    Step();
    EXPECT_EQ(r.movement->Velocity().y, 30.0f);
    EXPECT_TRUE(r.audio->Plays().empty());
    EXPECT_EQ(r.audio->Volume(), 1.0f);  // never touched
}

TEST_F(CharacterEffectsTest, StepEffectIsAcceptedByNameAndDoesNothing) {
    TestRunner r = AddRunner({0.0f, 5.0f, 0.0f});
    Create();
    EXPECT_TRUE(world.Invoke(*r.effects, "StepEffect", OperationArgument(std::int32_t{3})));
    EXPECT_TRUE(r.audio->Plays().empty());
    EXPECT_FALSE(
        world.Invoke(*r.effects, "StepEffect", OperationArgument()));  // it takes an integer
}

// Frames of half a second: frame n has game time (n - 1) / 2.
constexpr double kHalfSecond = 0.5;

TEST_F(CharacterEffectsTest, BurstStaysWhereTheRunnerDiedWithItsCreationMaterialForFiftySeconds) {
    Floor(-10.0f, 10.0f, 0.0f);
    const Vec3 spot = OnFloor(3.0f, 0.0f);
    TestRunner r = AddRunner(spot);
    Create();
    // Taken before the skin is swapped: the burst has to wear this material, not the one the
    // runner has on when it dies.
    const Material* created = r.body->GetMaterial();
    r.body->SetMaterial(assets.LoadMaterial("materials/launch_pad.json"));  // a skin put on later
    world.trace().SetRecording(true);

    // Eliminated before the first frame (game time 0): removal is due at 50.
    r.effects->Death();
    // The runner goes right after its death effect, so the burst survives only if it does not hang
    // under the runner. The null parent below checks the same.
    world.Destroy(*r.object);
    Step(1, kHalfSecond);
    EXPECT_TRUE(world.FindAll<CharacterMovement>().empty());

    DeathExplosion* burst = world.FindFirst<DeathExplosion>();
    ASSERT_NE(burst, nullptr);
    // A handle can still be asked whether its object is destroyed after the object has gone, which
    // a plain pointer could not answer.
    const ObjectRef handle = burst->gameObject().Handle();
    EXPECT_EQ(handle->Position(), spot);
    EXPECT_EQ(handle->Parent(), nullptr);
    EXPECT_EQ(handle->Yaw(), 0.0f);
    EXPECT_EQ(handle->GetComponent<MeshRenderer>()->GetMaterial(), created);
    EXPECT_EQ(handle->GetComponent<MeshRenderer>()->mesh, "burst");

    const auto deaths = world.trace().EventsNamed("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["runner"], "Runner");
    EXPECT_NEAR(deaths[0]["position"][0].get<float>(), 3.0f, 1e-6f);

    Step(99, kHalfSecond);  // through frame 100, game time 49.5
    // An ASSERT, because the next line reads through the handle.
    ASSERT_FALSE(handle.IsDestroyed());
    EXPECT_EQ(handle->Position(), spot);
    Step(1, kHalfSecond);  // frame 101, game time 50
    EXPECT_TRUE(handle.IsDestroyed());
}

TEST_F(CharacterEffectsTest, BurstTemplateCanShortenItsLifeTime) {
    // Has the same component types as a burst needs, with lifeTime set to 2 in the template. The
    // runner is given only its address, so it has to live until the burst has been made.
    TemplateAsset shortBurst{"test/short_burst.json",
                             nlohmann::json::parse(R"({"name": "ShortBurst", "components": [
                                 {"type": "DeathExplosion", "lifeTime": 2},
                                 {"type": "MeshRenderer", "mesh": "burst"}]})")};
    TestRunner r = AddRunner({0.0f, 5.0f, 0.0f});
    r.effects->deathExplosion = &shortBurst;
    Create();
    r.effects->Death();
    // The burst takes its object name from the template, which is how it is found here.
    const ObjectRef handle = world.FindByName("ShortBurst")->Handle();
    Step(4, kHalfSecond);  // game time 1.5
    EXPECT_FALSE(handle.IsDestroyed());
    Step(1, kHalfSecond);  // game time 2
    EXPECT_TRUE(handle.IsDestroyed());
    EXPECT_NE(r.object, nullptr);  // the runner itself stays
    EXPECT_EQ(world.FindAll<CharacterMovement>().size(), 1u);
}

}  // namespace
}  // namespace lapout::test
