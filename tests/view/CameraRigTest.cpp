#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/FollowCamera.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"
#include "view/CameraRig.h"
#include "view/MotionHistory.h"
#include "view/SkinShades.h"

namespace lapout {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A follow-camera rig on the player's runner and two more runners ahead;
// the test moves them by hand and reads the view after each frame.
class CameraRigTest : public ::testing::Test {
  protected:
    CameraRigTest() {
        player_ = &Runner("Player", {0.0f, 0.0f, 0.0f});
        near_ = &Runner("Near", {6.0f, 0.0f, 0.0f});
        far_ = &Runner("Far", {40.0f, 0.0f, 0.0f});
        GameObject& camera = t->CreateObject("Camera");
        follow_ = &camera.AddComponent<FollowCamera>();
        follow_->target = ObjectRef(player_);
        follow_->offset = {0.0f, 3.0f, -12.0f};
        Step(true);
    }

    GameObject& Runner(const std::string& name, Vec3 at) {
        GameObject& o = t->CreateObject(name);
        o.AddComponent<CharacterMovement>();
        o.SetPosition(at);
        o.SetYaw(90.0f);
        return o;
    }
    // One drawn frame, the runners having moved to where the test put them.
    CameraView Step(bool newScene = false) {
        motion_.Capture(t.world());
        view_ = rig_.Update(t.world(), motion_, 1.0f, newScene ? 0.0f : kFrame, newScene);
        return view_;
    }
    // Runs `seconds` of frames, moving the player by `move(time)` first.
    template <typename Move>
    void Run(float seconds, Move move) {
        for (float s = 0.0f; s < seconds; s += kFrame) {
            move(s);
            Step();
        }
    }

    test::TestWorld t;
    GameObject* player_ = nullptr;
    GameObject* near_ = nullptr;
    GameObject* far_ = nullptr;
    FollowCamera* follow_ = nullptr;
    MotionHistory motion_;
    CameraRig rig_;
    CameraView view_;
};

TEST_F(CameraRigTest, AJumpBarelyMovesTheViewAndALaunchIsFollowed) {
    float highest = 0.0f;
    Run(0.6f, [&](float s) {
        // Up 1.2 units and down again, a double jump's height.
        player_->SetPosition({8.0f * s, 1.2f * std::sin(3.14159f * s / 0.6f), 0.0f});
        highest = std::max(highest, view_.target.y);
    });
    EXPECT_LT(highest, 0.35f) << "the world would jump with the runner";

    float furthest = 0.0f;
    Run(3.0f, [&](float s) {
        // Where the runner was drawn last, against the view it was drawn in.
        furthest = std::max(furthest, player_->Position().y - view_.target.y);
        player_->SetPosition({4.8f + 8.0f * s, std::min(6.0f, 20.0f * s), 0.0f});
    });
    EXPECT_LE(furthest, rig_.settings().maxAbove + 1e-3f)
        << "a runner thrown high must stay in view";
    EXPECT_NEAR(view_.target.y, 6.0f, 0.25f) << "once it stays up there the view settles on it";
    EXPECT_EQ(view_.eye.y - view_.target.y, 3.0f) << "the logic's offset is kept";
}

TEST_F(CameraRigTest, TheViewLeadsTheRunnerAndSwingsRoundAfterATurn) {
    Run(1.0f, [&](float s) { player_->SetPosition({8.0f * s, 0.0f, 0.0f}); });
    const float lead = rig_.settings().lookAhead;
    EXPECT_NEAR(view_.target.x - player_->Position().x, lead, 0.05f);

    player_->SetYaw(270.0f);
    Step();
    EXPECT_GT(view_.target.x - player_->Position().x, 0.8f * lead)
        << "a turn must not cut the view across";
    Run(2.0f, [](float) {});
    EXPECT_NEAR(view_.target.x - player_->Position().x, -lead, 0.05f);
}

TEST_F(CameraRigTest, OnceThePlayerIsOutTheViewWatchesTheNearestRunnerAndThenTheWinner) {
    t->DestroyImmediately({ObjectRef(player_)});
    follow_->offset = {0.0f, 2.0f, -4.0f};  // the logic closes in after the loss
    Run(2.0f, [](float) {});
    EXPECT_NEAR(view_.target.x, near_->Position().x + rig_.settings().lookAhead, 0.5f);
    EXPECT_EQ(view_.eye.z - view_.target.z, -12.0f) << "several are left: the race stays in view";

    t->DestroyImmediately({ObjectRef(near_)});
    Run(2.0f, [](float) {});
    EXPECT_NEAR(view_.target.x, far_->Position().x + rig_.settings().lookAhead, 0.5f);
    EXPECT_EQ(view_.eye.z - view_.target.z, -4.0f) << "the last one left is the winner: close in";
}

TEST(SkinShades, RunnersInOneSkinGetTheirOwnShadeAndKeepIt) {
    SkinShades shades;
    const Color yellow{1.0f, 0.9f, 0.1f, 1.0f};
    const Color red{0.9f, 0.2f, 0.2f, 1.0f};
    const Color first = shades.For(1, yellow);
    EXPECT_EQ(first.r, yellow.r);
    EXPECT_EQ(shades.For(2, red).g, red.g);
    const Color second = shades.For(3, yellow);
    const Color third = shades.For(4, yellow);
    EXPECT_LT(second.r + second.g + second.b, first.r + first.g + first.b);
    EXPECT_GT(third.b, first.b);
    // Runner 1 is out: the others keep what they wear.
    EXPECT_EQ(shades.For(3, yellow).g, second.g);
    EXPECT_EQ(shades.For(4, yellow).b, third.b);
}

}  // namespace
}  // namespace lapout
