/*
 * Lets a caller register the computer-runner components without including their headers.
 */
#pragma once

namespace lapout {

class ComponentRegistry;

void RegisterAiRunnerTypes(ComponentRegistry& registry);

}  // namespace lapout
