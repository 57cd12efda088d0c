/*
 * Eases the follow camera's offset towards a close view once focus is requested.
 */
#include "race/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/render/FollowCamera.h"

namespace lapout {

namespace {
constexpr float kApproachPerFrame = 0.02f;
}

void CameraController::OnCreate() {
    followCamera = gameObject().GetComponent<FollowCamera>();
}

void CameraController::SetCameraToPlayer() {
    focusOnPlayer = true;
}

void CameraController::OnFrame() {
    if (!focusOnPlayer) return;
    FollowCamera* rig = followCamera.Get();
    if (rig == nullptr) return;
    const Vec3 offset = rig->Offset();
    // From a height of 7 towards 2, one frame moves 0.1 and the next 0.098, so the target is never
    // overshot.
    rig->SetOffset(offset + (playerWonCamera - offset) * kApproachPerFrame);
}

}  // namespace lapout
