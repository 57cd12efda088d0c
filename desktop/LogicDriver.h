#pragma once

#include <functional>

#include "desktop/FixedStep.h"

namespace lapout {

class World;

// Runs the game's logic frames for the window: as many fixed steps as the
// real time owes, none at all while paused. Pausing stops game time outright
// (no frame runs, so no routine resumes and nothing moves); resuming goes on
// from the same moment, and the time spent paused is never paid back.
class LogicDriver {
  public:
    explicit LogicDriver(FixedStep clock = FixedStep()) : clock_(clock) {}

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Runs the frames owed for `realSeconds` of wall time. `beforeFrame` runs
    // before each one (input goes in there), `afterFrame` after it.
    int Advance(World& world, double realSeconds, const std::function<void()>& beforeFrame = {},
                const std::function<void()>& afterFrame = {});
    // How far the rendered moment lies past the last logic frame, 0 to 1;
    // held still while paused.
    float Alpha() const { return paused_ ? pausedAlpha_ : static_cast<float>(clock_.Alpha()); }
    double Step() const { return clock_.Step(); }

  private:
    FixedStep clock_;
    bool paused_ = false;
    float pausedAlpha_ = 0.0f;
};

}  // namespace lapout
