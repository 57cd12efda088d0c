#include "frontend/LogicDriver.h"

#include "platform/core/World.h"

namespace lapout {

void LogicDriver::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused && !held_) pausedAlpha_ = static_cast<float>(clock_.Alpha());
    paused_ = paused;
    clock_.Reset();
}

bool LogicDriver::CheckHold() {
    const bool holding = holding_ && holding_();
    if (holding && !held_) {
        if (!paused_) pausedAlpha_ = static_cast<float>(clock_.Alpha());
        // Time owed from before the hold is dropped with the rest of it.
        clock_.Reset();
    }
    held_ = holding;
    return held_;
}

int LogicDriver::Advance(World& world, double realSeconds, const std::function<void()>& beforeFrame,
                         const std::function<void()>& afterFrame) {
    if (paused_ || CheckHold()) return 0;
    const int steps = clock_.Advance(realSeconds);
    for (int i = 0; i < steps; ++i) {
        if (beforeFrame) beforeFrame();
        world.RunFrame(clock_.Step());
        if (afterFrame) afterFrame();
        // A pause asked for inside a frame (a key handled by a callback), or
        // an ad that the frame put up, holds at once.
        if (paused_ || CheckHold()) return i + 1;
    }
    return steps;
}

}  // namespace lapout
