#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"

namespace lapout {

// Dresses the course anew on every load: one material for all platforms
// groups, one for all lines groups (both from platformMaterials, so they may
// coincide) and one for all background groups.
class RandomMaterialManager : public Component {
  public:
    std::vector<const Material*> platformMaterials;
    std::vector<const Material*> backgroundMaterials;

    void OnCreate() override;
};

}  // namespace lapout
