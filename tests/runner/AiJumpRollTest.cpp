#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "AiRunnerFixture.h"

namespace lapout::test {
namespace {

class AiJumpRollTest : public AiRunnerFixture {
  protected:
    // `r` enters a volume where a jump is certain, with the trace cleared before.
    void EnterCertainJumpVolume(Runner& r) {
        BoxCollider& volume = TaggedVolume("Jump", 100);
        Create();
        world().trace().Clear();
        r.ai->OnTriggerEnter(volume);
    }
};

// Each roll is foreseen with a copy of the generator, so every single
// decision is checked against "probability >= roll", and the rates over
// many rolls show the off-by-one that makes 0 jump once in a hundred.
TEST_F(AiJumpRollTest, JumpRateFollowsProbabilityAtLeastRoll) {
    struct Case {
        std::int32_t probability;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {100, 1.0, 1.0}, {99, 1.0, 1.0}, {50, 0.495, 0.525}, {0, 0.007, 0.013}, {-1, 0.0, 0.0},
    };
    constexpr int kRolls = 20000;

    Runner r = AddRunner({0.0f, 20.0f, 0.0f});
    Create();
    std::printf("probability  jump rate over %d rolls\n", kRolls);
    for (const Case& c : cases) {
        BoxCollider& volume = TaggedVolume("Jump", c.probability);
        Create();
        Random foreseen = Foresee();
        int jumps = 0;
        int wrongDecisions = 0;
        for (int i = 0; i < kRolls; ++i) {
            const std::int32_t roll = foreseen.Range(0, 100);
            world().trace().Clear();
            r.ai->OnTriggerEnter(volume);
            const auto& events = world().trace().Events();
            const bool jumped = !events.empty();
            if (jumped) {
                ++jumps;
                ASSERT_EQ(events.size(), 1u);
                EXPECT_EQ(events.back()["ev"], "ai_jump_roll");
                EXPECT_EQ(events.back()["roll"], roll);
                EXPECT_EQ(events.back()["probability"], c.probability);
                EXPECT_EQ(events.back()["runner"], "Runner");
            }
            if (jumped != (c.probability >= roll)) ++wrongDecisions;
        }
        const double rate = static_cast<double>(jumps) / kRolls;
        std::printf("%11d  %.4f\n", c.probability, rate);
        EXPECT_EQ(wrongDecisions, 0) << "probability " << c.probability;
        EXPECT_GE(rate, c.lowest) << "probability " << c.probability;
        EXPECT_LE(rate, c.highest) << "probability " << c.probability;
        EXPECT_TRUE(InStep(foreseen)) << "one draw per entry, probability " << c.probability;
    }
}

TEST_F(AiJumpRollTest, SuccessfulRollQueuesAJumpThenRefillsTheBudget) {
    Runner r = RunnerWithOneJumpLeft();
    ASSERT_EQ(r.movement->JumpsLeft(), 1);
    BoxCollider& volume = TaggedVolume("Jump", 100);
    Create();
    r.ai->OnTriggerEnter(volume);
    EXPECT_TRUE(r.movement->JumpRequested());
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    // The queued jump is carried out by the next movement step and costs one.
    Step(1);
    EXPECT_FALSE(r.movement->JumpRequested());
    EXPECT_EQ(r.movement->JumpsLeft(), 1);
}

// The jump is asked for before the refill: a runner whose budget is spent is
// refused, and only then gets its two jumps back. Refilling first would let
// it jump here.
TEST_F(AiJumpRollTest, RunnerWithAnEmptyBudgetIsRefusedAndThenRefilled) {
    Runner r = RunnerWithOneJumpLeft();
    r.movement->Jump();
    Step(1);
    ASSERT_EQ(r.movement->JumpsLeft(), 0);
    EnterCertainJumpVolume(r);
    EXPECT_FALSE(r.movement->JumpRequested());
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    Step(1);
    EXPECT_TRUE(world().trace().EventsNamed("jump").empty());
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
}

TEST_F(AiJumpRollTest, FrozenRunnerDoesNotJumpButItsBudgetIsRefilled) {
    Runner r = RunnerWithOneJumpLeft();
    ASSERT_EQ(r.movement->JumpsLeft(), 1);
    r.movement->Freze();
    EnterCertainJumpVolume(r);
    EXPECT_FALSE(r.movement->JumpRequested());
    EXPECT_EQ(r.movement->JumpsLeft(), 2);
    EXPECT_EQ(world().trace().EventsNamed("ai_jump_roll").size(), 1u);
    Step(5);
    EXPECT_TRUE(world().trace().EventsNamed("jump").empty());
}

// Even a volume that carries a certain JumpTrigger is ignored unless it is
// tagged "Jump" exactly; and it must not consume a draw, or every later roll
// of the seed would shift.
TEST_F(AiJumpRollTest, VolumesWithOtherTagsDrawNoRollAndCauseNoJump) {
    Runner r = RunnerWithOneJumpLeft();
    for (const std::string tag : {"Finish", "Untagged", "Player", "jump", "Jump ", ""}) {
        SCOPED_TRACE("tag \"" + tag + "\"");
        BoxCollider& volume = TaggedVolume(tag, 100);
        Create();
        const Random foreseen = Foresee();
        r.ai->OnTriggerEnter(volume);
        EXPECT_TRUE(InStep(foreseen));
        EXPECT_FALSE(r.movement->JumpRequested());
        EXPECT_EQ(r.movement->JumpsLeft(), 1);  // no refill either
    }
    EXPECT_TRUE(world().trace().EventsNamed("ai_jump_roll").empty());
}

// Through the frame loop: a computer runner and the human runner run through
// the same certain jump trigger; only the computer runner rolls and jumps.
TEST_F(AiJumpRollTest, OnlyTheComputerRunnerJumpsAtATriggerOnItsWay) {
    Floor(-20.0f, 20.0f, 0.0f);
    Runner bot = AddRunner(OnFloor(0.0f, 0.0f), "Bot");

    Runner human = AddRunner(OnFloor(0.0f, 0.0f), "Human", false);
    TaggedVolume("Jump", 100, {3.0f, 1.5f, 0.0f});
    Create();
    bot.movement->Unfreze();
    human.movement->Unfreze();
    world().trace().Clear();
    ASSERT_TRUE(StepUntil([&] { return human.object->Position().x > 5.0f; }));

    int humanEntries = 0;
    for (const auto& e : world().trace().EventsNamed("trigger_enter")) {
        if (e["object"] == "Human") ++humanEntries;
    }
    EXPECT_EQ(humanEntries, 1);
    const auto rolls = world().trace().EventsNamed("ai_jump_roll");
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0]["runner"], "Bot");
    int botJumps = 0;
    for (const auto& e : world().trace().EventsNamed("jump")) {
        EXPECT_EQ(e["runner"], "Bot");
        ++botJumps;
    }
    EXPECT_EQ(botJumps, 1);
    EXPECT_EQ(human.movement->JumpsLeft(), 2);
}

}  // namespace
}  // namespace lapout::test
