// The shipped tuning at 60 frames per second, played on the shipped levels
// with the human runner's own controls: its jump refill comes from the
// scene's animation events, a launch pad lifts it past the upper floor, a
// wall jump off the shaft puts it on that floor, and a double jump clears
// the widest gap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/World.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

constexpr float kUpperFloor = 5.0f;  // top of the upper floor in every level

class ShippedLevel {
  public:
    explicit ShippedLevel(const std::string& file) {
        t_.world().LoadSceneFileNow(std::string(LAPOUT_TEST_ASSETS) + "/scenes/" + file);
        human_ = t_->FindWithTag("Player")->GetComponent<CharacterMovement>();
    }
    World& world() { return t_.world(); }
    CharacterMovement& human() { return *human_; }
    GameObject& body() { return human_->gameObject(); }

    // Runs frames until `done` holds; false after `maxFrames` without it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            t_.Frames(1);
            if (done()) return true;
        }
        return false;
    }
    int HumanJumps() const {
        int n = 0;
        for (const auto& e : t_.world().trace().EventsNamed("jump"))
            n += e.value("runner", "") == human_->gameObject().Name();
        return n;
    }

  private:
    mutable TestWorld t_;
    CharacterMovement* human_ = nullptr;
};

TEST(HumanJumpWiring, TwoJumpsPerFlightAndLandingRefillsThem) {
    ShippedLevel level("level01.json");
    CharacterMovement& human = level.human();
    ASSERT_TRUE(level.RunUntil([&] { return !human.IsFrozen() && human.IsGrounded(); }));
    level.RunUntil([] { return false; }, 10);

    human.Jump();
    level.RunUntil([] { return false; }, 8);
    human.Jump();
    level.RunUntil([] { return false; }, 8);
    EXPECT_EQ(level.HumanJumps(), 2);
    human.Jump();  // a third in the same flight is refused
    level.RunUntil([] { return false; }, 2);
    EXPECT_EQ(level.HumanJumps(), 2);

    ASSERT_TRUE(level.RunUntil([&] { return human.IsGrounded(); }));
    level.RunUntil([] { return false; }, 2);
    human.Jump();
    level.RunUntil([] { return false; }, 2);
    EXPECT_EQ(level.HumanJumps(), 3) << "landing did not give the jumps back";
}

TEST(Tuning, LaunchPadThenWallJumpReachTheUpperFloor) {
    ShippedLevel level("level01.json");
    CharacterMovement& human = level.human();
    // Running right from the start, the runner reaches the pad by the wall.
    ASSERT_TRUE(level.RunUntil([&] { return human.Velocity().y > 20.0f; }));
    float highest = 0.0f;
    ASSERT_TRUE(level.RunUntil([&] {
        highest = std::max(highest, level.body().Position().y);
        return human.Velocity().y <= 0.0f;
    }));
    const float feet = highest - 0.5f;
    EXPECT_GT(feet, kUpperFloor + 2.0f)
        << "the launch does not carry the runner past the upper floor";

    // At the top of the launch, sliding against the wall: one jump turns it
    // onto the upper floor.
    EXPECT_TRUE(human.isSliding);
    human.Jump();
    ASSERT_TRUE(level.RunUntil([&] { return human.IsGrounded(); }, 120));
    EXPECT_NEAR(level.body().Position().y - 0.5f, kUpperFloor, 0.05f);
    EXPECT_FALSE(human.movingRight);
}

TEST(Tuning, DoubleJumpClearsTheWidestGap) {
    ShippedLevel level("level10.json");
    CharacterMovement& human = level.human();
    ASSERT_TRUE(level.RunUntil([&] { return human.Velocity().y > 20.0f; }));
    ASSERT_TRUE(level.RunUntil([&] { return human.Velocity().y <= 0.0f; }));
    human.Jump();
    ASSERT_TRUE(level.RunUntil([&] { return human.IsGrounded(); }, 120));
    ASSERT_NEAR(level.body().Position().y - 0.5f, kUpperFloor, 0.05f);

    // The first gap: its edge trigger starts half a unit over the hole.
    const GameObject* edgeTrigger = level.world().FindByName("GapEdge1");
    ASSERT_NE(edgeTrigger, nullptr);
    const float edge = edgeTrigger->Position().x - 0.25f;
    const float gapWidth = 3.1f;
    ASSERT_TRUE(level.RunUntil([&] { return level.body().Position().x <= edge + 1.2f; }));
    human.Jump();
    ASSERT_TRUE(level.RunUntil([&] { return human.Velocity().y <= 0.0f; }, 60));
    human.Jump();
    ASSERT_TRUE(level.RunUntil([&] { return human.IsGrounded(); }, 120));
    EXPECT_NEAR(level.body().Position().y - 0.5f, kUpperFloor, 0.05f) << "fell into the gap";
    EXPECT_LT(level.body().Position().x, edge - gapWidth);
}

}  // namespace
}  // namespace lapout::test
