#pragma once

namespace lapout {

// The desktop loop's clock: the logic always advances in whole steps of game
// time (1/60 s) however fast or slow frames are rendered. Real time is
// banked and paid out in steps; a long stall pays at most `maxSteps` per
// rendered frame and forgets the rest, so a hitch never snowballs into a
// burst of catch-up frames.
class FixedStep {
  public:
    explicit FixedStep(double stepSeconds = 1.0 / 60.0, int maxSteps = 5);

    // Banks `elapsedSeconds` of real time (negative or not finite counts as
    // none) and returns how many logic steps to run now.
    int Advance(double elapsedSeconds);
    // How far the next step has come, 0 to 1: the blend between the last two
    // logic states that a rendered frame shows.
    double Alpha() const { return banked_ / step_; }
    // Drops the banked time (on pause and resume: time spent paused is not owed).
    void Reset() { banked_ = 0.0; }

    double Step() const { return step_; }
    int MaxSteps() const { return maxSteps_; }

  private:
    double step_;
    int maxSteps_;
    double banked_ = 0.0;
};

}  // namespace lapout
