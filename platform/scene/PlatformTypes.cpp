#include "platform/scene/PlatformTypes.h"

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterPlatformTypes(ComponentRegistry& registry) {
    RegisterPhysicsTypes(registry);
}

}  // namespace lapout
