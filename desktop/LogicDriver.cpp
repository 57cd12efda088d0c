#include "desktop/LogicDriver.h"

#include "platform/core/World.h"

namespace lapout {

void LogicDriver::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) pausedAlpha_ = static_cast<float>(clock_.Alpha());
    paused_ = paused;
    clock_.Reset();
}

int LogicDriver::Advance(World& world, double realSeconds, const std::function<void()>& beforeFrame,
                         const std::function<void()>& afterFrame) {
    if (paused_) return 0;
    const int steps = clock_.Advance(realSeconds);
    for (int i = 0; i < steps; ++i) {
        if (beforeFrame) beforeFrame();
        world.RunFrame(clock_.Step());
        if (afterFrame) afterFrame();
        // A pause asked for inside a frame (a key handled by a callback) holds at once.
        if (paused_) return i + 1;
    }
    return steps;
}

}  // namespace lapout
