#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace lapout {

// Marks the runner that a room's slot plays, on every machine of an online
// race, and gives it the name that player has in the room. It comes last
// among the runner's components, so the name it gives is the one that
// stands: the room's names are the same on every machine, while a saved
// name or a random draw is not.
class CharacterMovement;
class World;

class RoomRunner : public Component {
  public:
    std::int32_t slot = 0;
    std::string playerName;

    void OnCreate() override;

    // The runner of each slot 0 .. slots-1 in `world`'s scene (nullptr where
    // none sits or it has been eliminated).
    static std::vector<CharacterMovement*> BySlot(const World& world, std::size_t slots);
};

}  // namespace lapout
