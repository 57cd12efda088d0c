#pragma once

namespace lapout {

class ComponentRegistry;

// Declares the engine's own component types (colliders, controllers,
// animators, sound emitters, renderers, the camera rig, UI widgets).
void RegisterPlatformTypes(ComponentRegistry& registry);

}  // namespace lapout
