#pragma once

#include <string>

namespace lapout {

class World;

// The words of the tag over the player's runner: "You", and while the race
// runs the player's place among the runners still in ("You · 3rd").
class PlayerTag {
  public:
    static std::string Text(const World& world);
};

}  // namespace lapout
