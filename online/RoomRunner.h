#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace lapout {

// Marks the runner that a room's slot plays, on every machine of an online
// race, and gives it the name that player has in the room. It comes last
// among the runner's components, so the name it gives is the one that
// stands: the room's names are the same on every machine, while a saved
// name or a random draw is not.
class RoomRunner : public Component {
  public:
    std::int32_t slot = 0;
    std::string playerName;

    void OnCreate() override;
};

}  // namespace lapout
