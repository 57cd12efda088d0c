#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ObjectId.h"
#include "platform/physics/BodyId.h"

namespace lapout {

class PhysicsWorld;

// A component that owns one body in the world's physics: a static box, a
// trigger volume or a character controller. Trigger entries hand the other
// object's Collider to the handlers.
class Collider : public Component {
  public:
    BodyId Body() const { return body_; }
    bool IsTrigger() const;

    void OnActiveChanged(bool activeInHierarchy) override;
    void OnDetach() override;

    // The number the physics world keeps for a body's object, and back.
    static std::uint64_t OwnerNumber(ObjectId id) {
        return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    }
    static ObjectId OwnerObject(std::uint64_t owner) {
        return {static_cast<std::uint32_t>(owner >> 32),
                static_cast<std::uint32_t>(owner & 0xffffffffu)};
    }

  protected:
    void SetBody(BodyId body);
    PhysicsWorld& physics() const;

  private:
    BodyId body_;
};

}  // namespace lapout
