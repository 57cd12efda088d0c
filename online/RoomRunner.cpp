#include "online/RoomRunner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void RoomRunner::OnCreate() {
    gameObject().SetName(playerName);
    if (world().trace().Enabled()) {
        world().trace().Emit("room_runner", {{"slot", slot}, {"name", playerName}});
    }
}

}  // namespace lapout
