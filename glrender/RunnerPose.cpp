/*
 * Picks one pose from the animator's state: dancing wins over sliding, sliding over being
 * airborne, and only when none of these holds do the running swing and the landing squash apply,
 * which can combine. A null animator gives the default pose.
 */
#include "glrender/RunnerPose.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"

namespace lapout {

namespace {

constexpr float kLandingSquashSeconds = 0.2f;

}  // namespace

RunnerPose RunnerPose::From(const Animator* animator, float time, float sinceLanding) {
    RunnerPose pose;
    if (animator == nullptr) return pose;
    if (animator->TriggerCount("Dance") > 0 || animator->IsPlaying("Dance")) {
        pose.bob = 0.15f * std::fabs(std::sin(time * 6.0f));
        pose.spin = std::fmod(time * 180.0f, 360.0f);
        pose.legSwing = 20.0f * std::sin(time * 12.0f);
        return pose;
    }
    const bool started = animator->TriggerCount("Start") > 0 || animator->IsPlaying("Start");
    if (animator->GetBool("Slide")) {
        pose.lean = 15.0f;
        pose.legSwing = 10.0f;
        return pose;
    }
    if (animator->GetBool("Air")) {
        pose.stretch = 1.08f;
        pose.legSwing = 25.0f;
        return pose;
    }
    if (started) pose.legSwing = 35.0f * std::sin(time * 14.0f);
    if (sinceLanding >= 0.0f && sinceLanding < kLandingSquashSeconds) {
        // A fall speed of 12 gives depth 0.2, so halfway through the 0.2 seconds stretch is 0.9;
        // from 18 up the depth stays at 0.3.
        const float depth = std::clamp(animator->GetFloat("Fall speed") / 60.0f, 0.0f, 0.3f);
        pose.stretch = 1.0f - depth * (1.0f - sinceLanding / kLandingSquashSeconds);
    }
    return pose;
}

}  // namespace lapout
