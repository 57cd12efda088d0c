#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"

namespace lapout {

// Marks the root of a group of meshes that RandomMaterialManager dresses with
// the material drawn for the group's kind.
class RandomMaterial : public Component {
  public:
    // Stored as a 32-bit integer; a value outside the three kinds is kept and
    // leaves the group as authored.
    enum MeshType : std::int32_t { platforms = 0, lines = 1, background = 2 };

    MeshType meshType = platforms;

    // Every mesh renderer on this object and its active descendants; those
    // on hidden objects keep their authored material.
    void ApplyMaterial(const Material* material);
};

}  // namespace lapout
