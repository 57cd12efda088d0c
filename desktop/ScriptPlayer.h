#pragma once

#include <string>

#include "desktop/SmokeScript.h"

namespace lapout {

class ScriptHost;

// Plays a SmokeScript against the window, one rendered frame at a time.
// Steps that wait for something give up after a bounded time and fail the
// run, so an unattended run always ends.
class ScriptPlayer {
  public:
    // Seconds a press or waitfor looks for its widget before failing.
    static constexpr double kPressPatience = 10.0;
    static constexpr double kWaitForPatience = 120.0;

    explicit ScriptPlayer(SmokeScript script) : script_(std::move(script)) {}

    // Runs the steps due after `seconds` more time (game time, or real time
    // while the game is paused). Call after the frame has been drawn so that
    // screenshots show it.
    void Update(ScriptHost& host, double seconds);

    bool Finished() const { return next_ >= script_.Steps().size(); }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    void Fail(const std::string& message);

    SmokeScript script_;
    std::size_t next_ = 0;
    double stepTime_ = 0.0;  // time spent in the current step
    std::string error_;
};

}  // namespace lapout
