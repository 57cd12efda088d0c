#pragma once

namespace lapout {

class Animator;

// How the runner figure stands this frame, worked out from its animation
// controller's parameters: "Start" (released at the countdown's end),
// "Air", "Slide", "Dance" and the "Fall speed" of the last landing.
struct RunnerPose {
    float legSwing = 0.0f;  // degrees each leg swings forward and back
    float lean = 0.0f;      // degrees the figure leans back (sliding down a wall)
    float stretch = 1.0f;   // vertical scale: > 1 airborne, < 1 squashed by a landing
    float bob = 0.0f;       // units the figure rises (dancing)
    float spin = 0.0f;      // degrees added to the yaw (dancing)

    // `time` drives the cycles (game time); `sinceLanding` is how long ago
    // "Fall speed" last changed, negative when it never did.
    static RunnerPose From(const Animator* animator, float time, float sinceLanding);
};

}  // namespace lapout
