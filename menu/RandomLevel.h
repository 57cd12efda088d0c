#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// A button that loads a random opened level at once: no fade and no ad.
class RandomLevel : public Component {
  public:
    // The instant pick stays among the first levels whatever the progress.
    static constexpr std::int32_t kCap = 5;

    void LoadRandomLevel();
};

}  // namespace lapout
