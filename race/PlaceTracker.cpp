/*
 * Turns contact with a "Finish" collider into a counted crossing, raised before the referee is
 * told because that call may close the lap and compare `lapLife` at once.
 */
#include "race/PlaceTracker.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "race/PlaceManager.h"

namespace lapout {

void PlaceTracker::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Finish")) return;
    ++lapLife;
    if (world().trace().Enabled()) {
        world().trace().Emit("finish_cross",
                             {{"runner", gameObject().Name()}, {"lapLife", lapLife}});
    }
    if (PlaceManager* referee = PlaceManager::instance.Get()) referee->Last(lapLife);
}

}  // namespace lapout
