#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// A course marker. The referee numbers its markers on its first frame.
class CheckPoint : public Component {
  public:
    std::int32_t ID = 0;
};

}  // namespace lapout
