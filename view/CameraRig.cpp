#include "view/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/FollowCamera.h"
#include "runner/CharacterMovement.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

// The share of the way to its goal that a value with time constant `seconds`
// covers in `dt`: frame-rate independent smoothing.
float Approach(float dt, float seconds) {
    if (seconds <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-dt / seconds);
}

float DistanceSquared(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

GameObject* CameraRig::Followed(const World& world, const MotionHistory& motion, float alpha,
                                bool& spectating, int& runnersLeft) {
    const std::vector<CharacterMovement*> runners = world.FindAll<CharacterMovement>();
    runnersLeft = static_cast<int>(runners.size());
    spectating = false;
    const FollowCamera* rig = world.FindFirst<FollowCamera>();
    if (rig != nullptr) {
        if (GameObject* target = rig->target.Get()) return target;
    }
    // The rig's target is gone (the player is out, or the scene names none):
    // stay with the race. The runner shown last is kept while it runs.
    spectating = true;
    if (GameObject* shown = shown_.Get()) return shown;
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (CharacterMovement* runner : runners) {
        GameObject& object = runner->gameObject();
        const float d = DistanceSquared(motion.Position(object, alpha), focus_);
        if (d < best) {
            best = d;
            nearest = &object;
        }
    }
    return nearest;
}

CameraView CameraRig::Update(const World& world, const MotionHistory& motion, float alpha, float dt,
                             bool newScene) {
    if (newScene) {
        started_ = false;
        shown_ = ObjectRef();
        switching_ = 0.0f;
    }
    CameraView view;
    view.fovYDegrees = settings_.fovYDegrees;
    const FollowCamera* rig = world.FindFirst<FollowCamera>();
    if (rig == nullptr) return view;

    bool spectating = false;
    int runnersLeft = 0;
    GameObject* followed = Followed(world, motion, alpha, spectating, runnersLeft);
    if (!spectating) raceOffset_ = rig->Offset();
    const Vec3 at =
        followed != nullptr ? motion.Position(*followed, alpha) : rig->gameObject().Position();
    // Watching the others, the view stays wide enough to see a race; the last
    // runner left is the winner, and the logic's close-up is for it.
    const Vec3 offset = spectating && runnersLeft > 1 ? raceOffset_ : rig->Offset();

    if (followed != nullptr && !(shown_ == ObjectRef(followed))) {
        if (started_) switching_ = 1.0f;
        shown_ = ObjectRef(followed);
    }
    const float facing = followed != nullptr ? followed->Facing().x : 0.0f;
    const float leadGoal = facing * settings_.lookAhead;
    if (!started_) {
        started_ = true;
        focus_ = at;
        lead_ = leadGoal;
    } else {
        lead_ += (leadGoal - lead_) * Approach(dt, settings_.lookAheadSeconds);
        if (switching_ > 0.0f) {
            // Over to another runner: glide there rather than cut.
            const float k = Approach(dt, settings_.switchSeconds);
            focus_ = focus_ + (at - focus_) * k;
            if (DistanceSquared(focus_, at) < 0.25f) switching_ = 0.0f;
        } else {
            focus_.x = at.x;
            focus_.z = at.z;
            const float rise = at.y - focus_.y;
            float outside = 0.0f;
            if (rise > settings_.deadZoneUp) outside = rise - settings_.deadZoneUp;
            if (rise < -settings_.deadZoneDown) outside = rise + settings_.deadZoneDown;
            focus_.y += outside * Approach(dt, settings_.heightSeconds);
            // Standing (or running level) at a new height: frame it again.
            const bool level =
                dt > 0.0f && std::fabs(at.y - lastHeight_) < settings_.settleSpeed * dt;
            if (level) focus_.y += (at.y - focus_.y) * Approach(dt, settings_.settleSeconds);
            focus_.y = std::clamp(focus_.y, at.y - settings_.maxAbove, at.y + settings_.maxBelow);
        }
    }
    lastHeight_ = at.y;
    const Vec3 look{focus_.x + lead_, focus_.y, focus_.z};
    view.target = look;
    view.eye = look + offset;
    return view;
}

}  // namespace lapout
