/*
 * Compares each frame's signatures with the stored ones; the world's verdict from WorldChanged is
 * kept for Present, which adds the UI's.
 */
#include "desktop/RedrawPolicy.h"

namespace lapout {

bool RedrawPolicy::WorldChanged(bool worldShown, std::optional<std::uint64_t> world, double now) {
    now_ = now;
    worldChanged_ = invalid_ || now - presentedAt_ >= kRefreshSeconds ||
                    worldShown != worldShown_ || (worldShown && (!world || *world != world_));
    worldShown_ = worldShown;
    world_ = world.value_or(0);
    return worldChanged_;
}

bool RedrawPolicy::Present(std::uint64_t ui) {
    const bool present = worldChanged_ || ui != ui_;
    ui_ = ui;
    if (present) {
        // Cleared here, not in WorldChanged, so an invalidation lasts until a frame is presented.
        invalid_ = false;
        presentedAt_ = now_;
    }
    return present;
}

double RedrawPolicy::IdleSeconds(double cap, int refreshRate) {
    if (cap > 0.0) return 0.0;
    // An unknown rate counts as 60 Hz, about 16.7 ms.
    return 1.0 / (refreshRate > 0 ? refreshRate : 60);
}

}  // namespace lapout
