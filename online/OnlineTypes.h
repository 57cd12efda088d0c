#pragma once

namespace lapout {

class ComponentRegistry;

// Declares this subsystem's component types for scene files.
void RegisterOnlineTypes(ComponentRegistry& registry);

}  // namespace lapout
