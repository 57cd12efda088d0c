#include "frontend/FixedStep.h"

#include <cmath>

namespace lapout {

FixedStep::FixedStep(double stepSeconds, int maxSteps)
    : step_(stepSeconds > 0.0 && std::isfinite(stepSeconds) ? stepSeconds : 1.0 / 60.0),
      maxSteps_(maxSteps > 0 ? maxSteps : 1) {}

int FixedStep::Advance(double elapsedSeconds) {
    if (elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds)) banked_ += elapsedSeconds;
    int steps = 0;
    // A tiny tolerance so that exactly one step's worth of real time, summed
    // from rounded frame times, still pays out one step.
    const double tolerance = step_ * 1e-9;
    while (banked_ + tolerance >= step_ && steps < maxSteps_) {
        banked_ -= step_;
        ++steps;
    }
    if (banked_ < 0.0) banked_ = 0.0;
    if (steps == maxSteps_ && banked_ >= step_) banked_ = std::fmod(banked_, step_);
    return steps;
}

}  // namespace lapout
