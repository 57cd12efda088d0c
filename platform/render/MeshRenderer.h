#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Assets.h"

namespace lapout {

// Draws its object with a material; materials are shared by reference.
// `mesh` says what the frontend draws: "box" (of `size`), "runner" (the
// runner figure), "burst" (short-lived particles), "effect" (the win effect),
// "background" (a backdrop of `size`).
class MeshRenderer : public Component {
  public:
    std::string mesh = "box";
    Vec3 size{1.0f, 1.0f, 1.0f};
    const Material* material = nullptr;

    const Material* GetMaterial() const { return material; }
    void SetMaterial(const Material* m) { material = m; }
};

}  // namespace lapout
