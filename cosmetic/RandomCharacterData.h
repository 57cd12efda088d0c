#pragma once

#include <string>
#include <vector>

#include "platform/scene/Assets.h"

namespace lapout {

// The names and skins that computer runners draw from, authored once and
// shared by every runner that points at it.
class RandomCharacterData : public DataAsset {
  public:
    std::vector<std::string> names;
    std::vector<const Material*> skins;
};

}  // namespace lapout
