/*
 * Declares the call that makes the physics components known to a registry.
 */
#pragma once

namespace lapout {

class ComponentRegistry;

void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace lapout
