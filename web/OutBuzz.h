#pragma once

#include <vector>

#include "view/RaceEvents.h"

namespace lapout {

// A short buzz of the phone when the player's own runner is out (the page
// leaves it out when the player turned it off or the device cannot).
class OutBuzz {
  public:
    void React(const std::vector<RaceEvent>& events);
};

}  // namespace lapout
