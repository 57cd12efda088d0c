#pragma once

namespace lapout {

class ComponentRegistry;

// Declares this subsystem's component types for scene files.
void RegisterHudTypes(ComponentRegistry& registry);

}  // namespace lapout
