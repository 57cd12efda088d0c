/*
 * Checks that creation lowers each computer runner's move speed by its own random amount and
 * leaves the human's alone. The speeds are recorded after Create, then compared again once jump
 * volume entries and frames have run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AiRunnerFixture.h"

namespace lapout::test {
namespace {

using AiSpeedTest = AiRunnerFixture;

TEST_F(AiSpeedTest, EachComputerRunnerIsSlowedOnceByUpToAFifth) {
    constexpr int kRunners = 200;
    std::vector<Runner> runners;
    for (int i = 0; i < kRunners; ++i) {
        runners.push_back(AddRunner({static_cast<float>(i) * 2.0f, 20.0f, 0.0f}));
    }
    Runner human = AddRunner({-10.0f, 20.0f, 0.0f}, "Human", false);
    Create();

    std::vector<float> speeds;
    for (const Runner& r : runners) speeds.push_back(r.movement->moveSpeed);
    for (float s : speeds) {
        EXPECT_GE(s, kMoveSpeed - AICharacterController::kMaxSpeedReduction);
        EXPECT_LE(s, kMoveSpeed);
    }
    // Every runner draws its own value, spread over the whole range.
    const auto [slowest, fastest] = std::minmax_element(speeds.begin(), speeds.end());
    // With a base speed of 6, the slowest must be under 5.85 and the fastest over 5.95, which one
    // draw shared by all could not give.
    EXPECT_LT(*slowest, kMoveSpeed - 0.15f);
    EXPECT_GT(*fastest, kMoveSpeed - 0.05f);
    EXPECT_EQ(human.movement->moveSpeed, kMoveSpeed);

    // Frames and jump-trigger entries never lower it again.
    BoxCollider& volume = TaggedVolume("Jump", 100);
    Create();
    for (const Runner& r : runners) {
        r.movement->Unfreze();
        r.ai->OnTriggerEnter(volume);
    }
    Step(10);
    for (int i = 0; i < kRunners; ++i) {
        // Compared exactly, so even a tiny second reduction would show.
        EXPECT_EQ(runners[static_cast<std::size_t>(i)].movement->moveSpeed,
                  speeds[static_cast<std::size_t>(i)]);
    }
}

}  // namespace
}  // namespace lapout::test
