/*
 * Declares the entry point through which locomotion component types reach a registry.
 */
#pragma once

namespace lapout {

class ComponentRegistry;

void RegisterLocomotionTypes(ComponentRegistry& registry);

}  // namespace lapout
