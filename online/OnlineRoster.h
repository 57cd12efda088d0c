#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace lapout {

// The players of an online race by slot. It is the first object of the
// race's scene, so it is created before any runner: it reserves the
// players' names before a computer runner draws one.
class OnlineRoster : public Component {
  public:
    std::vector<std::string> names;

    void OnCreate() override;
};

}  // namespace lapout
