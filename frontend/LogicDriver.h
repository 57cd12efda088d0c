#pragma once

#include <functional>

#include "frontend/FixedStep.h"

namespace lapout {

class World;

// Runs the game's logic frames for the window: as many fixed steps as the
// real time owes, none at all while paused or held. Pausing stops game time
// outright (no frame runs, so no routine resumes and nothing moves); resuming
// goes on from the same moment, and the time spent paused is never paid back.
// A hold (a full-screen ad over the game) stops time the same way, but it is
// not the player's pause: it comes and goes with its condition.
class LogicDriver {
  public:
    explicit LogicDriver(FixedStep clock = FixedStep()) : clock_(clock) {}

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // No frame runs while `holding` answers true; it is asked before every
    // frame, so a hold that a frame starts stops the very next one.
    void HoldWhile(std::function<bool()> holding) { holding_ = std::move(holding); }
    // Whether the last Advance found the game held.
    bool Held() const { return held_; }

    // Runs the frames owed for `realSeconds` of wall time. `beforeFrame` runs
    // before each one (input goes in there), `afterFrame` after it.
    int Advance(World& world, double realSeconds, const std::function<void()>& beforeFrame = {},
                const std::function<void()>& afterFrame = {});
    // How far the rendered moment lies past the last logic frame, 0 to 1;
    // held still while paused or held.
    float Alpha() const {
        return paused_ || held_ ? pausedAlpha_ : static_cast<float>(clock_.Alpha());
    }
    double Step() const { return clock_.Step(); }

  private:
    // Checks the hold and records its start; true while held.
    bool CheckHold();

    FixedStep clock_;
    bool paused_ = false;
    bool held_ = false;
    float pausedAlpha_ = 0.0f;
    std::function<bool()> holding_;
};

}  // namespace lapout
