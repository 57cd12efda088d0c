#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "view/FrameScene.h"

namespace lapout {

class MotionHistory;
class World;

// The view's own camera over the logic's follow-camera rig. The logic says
// whom the camera follows and from which offset (and closes the offset in at
// the end of a match); this rig decides how the view moves to show that:
//
// - Height is followed through a dead zone with damping, so a jump reads as
//   the runner leaving the ground instead of the world dropping away; a
//   launch or a new platform level is followed smoothly, and the framing
//   settles back on the runner once it stays at a height.
// - The view leads the runner a little in its running direction, and swings
//   round over a moment when the runner turns, so more of what is coming is
//   on screen.
// - A narrower field of view than the rig's default frames the runner larger.
// - Once the followed runner is gone (the player is out), the view stays on
//   the race: it moves over to the runner nearest to where it looked, keeps
//   the race's wide offset while several are left, and takes the logic's
//   closing-in offset again for the last one standing, the winner.
//
// It only reads the world; nothing here reaches the simulation or a trace.
class CameraRig {
  public:
    struct Settings {
        // World units the followed runner may rise above, or sink below, the
        // framed height before the view starts to follow.
        float deadZoneUp = 1.5f;
        float deadZoneDown = 0.5f;
        // However fast it moves, the runner is never further than this above,
        // or below, the framed height (world units), so it stays on screen.
        float maxAbove = 2.2f;
        float maxBelow = 1.6f;
        // Seconds: how fast the height follows once outside the dead zone
        // (time constant), and how fast it settles on a runner that stands
        // at a new height (moving up or down slower than settleSpeed, world
        // units per second).
        float heightSeconds = 0.15f;
        float settleSeconds = 0.5f;
        float settleSpeed = 0.5f;
        // World units ahead of the runner in its running direction, and the
        // seconds it takes (time constant) to swing round after a turn.
        float lookAhead = 1.8f;
        float lookAheadSeconds = 0.45f;
        // Seconds (time constant) to move over to another runner.
        float switchSeconds = 0.35f;
        // Vertical field of view in degrees.
        float fovYDegrees = 34.0f;
    };

    CameraRig() = default;
    explicit CameraRig(const Settings& settings) : settings_(settings) {}

    // The view for the drawn moment. `alpha` places it between the last two
    // logic frames, `dt` is the game time since the last view (0 while
    // paused: the view holds still), `newScene` starts afresh on a scene.
    CameraView Update(const World& world, const MotionHistory& motion, float alpha, float dt,
                      bool newScene);

    const Settings& settings() const { return settings_; }

  private:
    // The runner the view shows: the rig's target while it exists, else the
    // runner nearest to the current focus. Null when there is none.
    GameObject* Followed(const World& world, const MotionHistory& motion, float alpha,
                         bool& spectating, int& runnersLeft);

    Settings settings_;
    bool started_ = false;
    Vec3 focus_;                           // the point the view looks at, before the look-ahead
    float lastHeight_ = 0.0f;              // the followed runner's height at the last view
    float lead_ = 0.0f;                    // the look-ahead now, along x
    float switching_ = 0.0f;               // > 0 while moving over to another runner
    ObjectRef shown_;                      // the runner the view showed last
    Vec3 raceOffset_{0.0f, 3.0f, -12.0f};  // the rig's offset while the race was followed
};

}  // namespace lapout
