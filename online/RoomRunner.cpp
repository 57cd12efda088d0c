/*
 * Names a seated runner when it is created and finds runners by slot number. The slot is plain
 * data on the component, so lookups don't depend on scene order.
 */
#include "online/RoomRunner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void RoomRunner::OnCreate() {
    gameObject().SetName(playerName);
    if (world().trace().Enabled()) {
        world().trace().Emit("room_runner", {{"slot", slot}, {"name", playerName}});
    }
}

std::vector<CharacterMovement*> RoomRunner::BySlot(const World& world, std::size_t slots) {
    std::vector<CharacterMovement*> out(slots, nullptr);
    for (RoomRunner* seat : world.FindAll<RoomRunner>(true)) {
        // Slots outside 0 to slots-1 are skipped, which keeps the index below in bounds.
        if (seat->slot < 0 || static_cast<std::size_t>(seat->slot) >= slots) continue;
        out[static_cast<std::size_t>(seat->slot)] =
            seat->gameObject().GetComponent<CharacterMovement>();
    }
    return out;
}

}  // namespace lapout
