#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// Marks a trigger volume tagged "Jump" where computer runners may jump. The
// roll is 0 to 99 and a runner jumps when the roll is at most `probability`,
// so 0 still jumps once in a hundred passes and 99 or more always jumps.
class JumpTrigger : public Component {
  public:
    // Authored in 0 to 100; values outside are kept as written.
    std::int32_t probability = 100;
};

}  // namespace lapout
