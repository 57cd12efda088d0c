/*
 * Checks the two receivers of feedback events: ParticleSystem, which turns them into short-lived
 * particles, and ScreenFeedback, which turns them into a camera shake and a flash. Events go in
 * through Emit or OnEvent, and time passes only through Update, so each test decides exactly how
 * much of an effect has run.
 */
#include <gtest/gtest.h>

#include "view/ParticleSystem.h"
#include "view/ScreenFeedback.h"

namespace lapout {
namespace {

using Kind = FeedbackEvent::Kind;

FeedbackEvent Event(Kind kind, Color color = {1, 1, 1, 1}, float strength = 1.0f) {
    return {kind, {1.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, color, strength};
}

TEST(ParticleSystem, EveryEventShowsAndEveryParticleDies) {
    for (const Kind kind : {Kind::Landing, Kind::WallDust, Kind::Jump, Kind::SecondJump,
                            Kind::Launch, Kind::Elimination, Kind::Win, Kind::Confetti}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ParticleSystem p;
        p.Emit(Event(kind));
        EXPECT_FALSE(p.Particles().empty());
        // 360 steps of 1/60 s make 6 seconds, the longest a particle of these kinds may live.
        for (int i = 0; i < 60 * 6; ++i) p.Update(1.0f / 60.0f);
        EXPECT_TRUE(p.Particles().empty());
    }
}

TEST(ParticleSystem, AnEliminationBurstsInTheRunnersColour) {
    const Color red{0.88f, 0.22f, 0.2f, 1.0f};
    ParticleSystem p;
    p.Emit(Event(Kind::Elimination, red));
    // Chunks and cloud in red and lighter reds; only a few white sparks.
    const auto reddish = std::count_if(
        p.Particles().begin(), p.Particles().end(),
        [](const auto& q) { return q.color.r > q.color.g + 0.2f && q.color.r > q.color.b + 0.2f; });
    // Pure red counts, since 0.88 exceeds 0.22 + 0.2, while white does not, since 1 is below 1.2.
    // An empty pool fails too, as 0 is not greater than 0.
    EXPECT_GT(static_cast<float>(reddish), 0.7f * static_cast<float>(p.Particles().size()));
}

TEST(ParticleSystem, ConfettiFallsAtOneRateHoweverTheFramesAreCut) {
    ParticleSystem once, often;
    once.Emit(Event(Kind::Confetti, {}, 1.0f));
    // Strength acts as an amount here: 60 calls of 1/60 add up to the single call of 1. Fractions
    // of a particle must carry over between calls, or the small ones would round away.
    for (int i = 0; i < 60; ++i) often.Emit(Event(Kind::Confetti, {}, 1.0f / 60.0f));
    EXPECT_NEAR(static_cast<float>(once.Particles().size()),
                static_cast<float>(often.Particles().size()), 1.0f);
}

TEST(ParticleSystem, AFullPoolMakesRoomInsteadOfGrowing) {
    ParticleSystem p;
    for (int i = 0; i < 40; ++i) {
        p.Emit(Event(Kind::Win));
        p.Update(0.01f);
    }
    // The 40 bursts span only 0.4 s, and the count must sit exactly at the limit.
    EXPECT_EQ(p.Particles().size(), ParticleSystem::kCapacity);
    // A paused game moves nothing.
    const Vec3 before = p.Particles().front().position;
    p.Update(0.0f);
    EXPECT_EQ(p.Particles().front().position, before);
}

TEST(ScreenFeedback, AnEliminationShakesOnlyWhenTheSwitchIsOn) {
    ScreenFeedback on;
    on.OnEvent(Event(Kind::Elimination));
    on.Update(0.01f);
    EXPECT_NE(on.ShakeOffset(), Vec3{});
    // With the 0.01 s before, this passes the end of the shake, where the offset must be exactly
    // zero.
    on.Update(ScreenFeedback::kShakeSeconds);
    EXPECT_EQ(on.ShakeOffset(), Vec3{});

    ScreenFeedback off;
    off.SetShakeEnabled(false);
    off.OnEvent(Event(Kind::Elimination));
    off.Update(0.01f);
    EXPECT_EQ(off.ShakeOffset(), Vec3{});

    // Switched off in the middle of a shake, the camera settles at once.
    ScreenFeedback midway;
    midway.OnEvent(Event(Kind::Elimination));
    midway.Update(0.05f);
    midway.SetShakeEnabled(false);
    EXPECT_EQ(midway.ShakeOffset(), Vec3{});
}

TEST(ScreenFeedback, AWinFlashesAndTheFlashFades) {
    ScreenFeedback f;
    f.SetShakeEnabled(false);
    f.OnEvent(Event(Kind::Win));
    EXPECT_FLOAT_EQ(f.FlashAlpha(), ScreenFeedback::kFlashAlpha);
    f.Update(ScreenFeedback::kFlashSeconds * 0.5f);
    EXPECT_NEAR(f.FlashAlpha(), ScreenFeedback::kFlashAlpha * 0.5f, 1e-4f);
    // One and a half fade times have now passed, so alpha must stop at zero rather than go
    // negative.
    f.Update(ScreenFeedback::kFlashSeconds);
    EXPECT_EQ(f.FlashAlpha(), 0.0f);
}

}  // namespace
}  // namespace lapout
