/*
 * Checks how the camera glides from its own offset to the one used once a race has ended. AddRig
 * puts a follow camera and its controller on one object; the tests step a world frame by frame,
 * switch the focus on through the controller and read the resulting offset back from the follow
 * camera.
 */
#include <gtest/gtest.h>

#include "platform/render/FollowCamera.h"
#include "race/CameraController.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

struct Rig {
    FollowCamera* follow = nullptr;
    CameraController* controller = nullptr;
};

Rig AddRig(TestWorld& world) {
    GameObject& o = world->CreateObject("Camera");
    Rig rig{&o.AddComponent<FollowCamera>(), &o.AddComponent<CameraController>()};
    rig.follow->offset = {4.0f, 10.0f, -20.0f};
    world->RunCreation({rig.follow, rig.controller});
    return rig;
}

// What is left of the start's distance to the focus offset, per axis.
Vec3 LeftOver(const Rig& rig, Vec3 start) {
    // Start and target must differ on each axis, or the division below has a zero divisor.
    // AddRig's start (4, 10, -20) against the target (0, 2, -4) gives divisors of 4, 8 and -16.
    const Vec3 target = rig.controller->playerWonCamera;
    const Vec3 now = rig.follow->Offset();
    return {(now.x - target.x) / (start.x - target.x), (now.y - target.y) / (start.y - target.y),
            (now.z - target.z) / (start.z - target.z)};
}

TEST(CameraControllerTest, UnfocusedItLeavesTheOffsetAlone) {
    TestWorld world;
    Rig rig = AddRig(world);
    world.Frames(30);
    EXPECT_EQ(rig.follow->Offset(), (Vec3{4.0f, 10.0f, -20.0f}));
    EXPECT_FALSE(rig.controller->FocusOnPlayer());
}

TEST(CameraControllerTest, FocusedItCoversTwoPercentPerFrameWhateverTheFrameRate) {
    for (const double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        TestWorld world;
        Rig rig = AddRig(world);
        const Vec3 start = rig.follow->Offset();
        EXPECT_EQ(rig.controller->playerWonCamera, (Vec3{0.0f, 2.0f, -4.0f}));
        world.Frames(1, fps);  // first frame: the handlers start, nothing is focused yet
        rig.controller->SetCameraToPlayer();
        world.Frames(60, fps);
        for (const float left :
             {LeftOver(rig, start).x, LeftOver(rig, start).y, LeftOver(rig, start).z}) {
            // Two percent per frame leaves 0.98^60, about 0.2975, after 60 frames; the second
            // batch brings it to 0.98^120, about 0.0885.
            EXPECT_NEAR(left, 0.298f, 0.0005f);
        }
        world.Frames(60, fps);
        EXPECT_NEAR(LeftOver(rig, start).y, 0.089f, 0.0005f);
    }
}

TEST(CameraControllerTest, ASecondFocusMakesNoJump) {
    TestWorld once;
    TestWorld twice;
    Rig a = AddRig(once);
    Rig b = AddRig(twice);
    a.controller->SetCameraToPlayer();
    b.controller->SetCameraToPlayer();
    // Both worlds run 60 frames in total; a glide restarted by the extra call at the halfway point
    // would end at a different offset.
    once.Frames(30);
    twice.Frames(30);
    b.controller->SetCameraToPlayer();
    once.Frames(30);
    twice.Frames(30);
    EXPECT_EQ(a.follow->Offset(), b.follow->Offset());
}

}  // namespace
}  // namespace lapout::test
