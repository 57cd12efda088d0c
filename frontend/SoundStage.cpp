/*
 * Keeps a listener position taken from the camera's target and turns a sound's offset from it into
 * gain and pan.
 */
#include "frontend/SoundStage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/FollowCamera.h"

namespace lapout {

void SoundStage::Follow(const World& world) {
    const FollowCamera* rig = world.FindFirst<FollowCamera>();
    // Without a camera the last listener position stays in use.
    if (rig == nullptr) return;
    if (const GameObject* target = rig->target.Get(); target != nullptr) {
        listener_ = target->Position();
    } else {
        listener_ = rig->gameObject().Position();
    }
}

Placement SoundStage::Place(Vec3 source, bool own) const {
    if (own) return {};
    const float dx = source.x - listener_.x;
    const float dy = source.y - listener_.y;
    const float d = std::sqrt(dx * dx + dy * dy) / kHalfGainDistance;
    Placement p;
    // At 9 units d is 1, giving 0.55 / 2 = 0.275; at 18 units, 0.55 / 5 = 0.11.
    p.gain = kOthersNearGain / (1.0f + d * d);
    p.pan = std::clamp(dx / kFullPanDistance, -1.0f, 1.0f);
    return p;
}

}  // namespace lapout
