/*
 * Registers the runner component types by passing one registry first to the locomotion
 * registration, then to the AI runner one.
 */
#include "runner/RunnerTypes.h"

#include "platform/scene/ComponentRegistry.h"
#include "runner/AiRunnerTypes.h"
#include "runner/LocomotionTypes.h"

namespace lapout {

void RegisterRunnerTypes(ComponentRegistry& registry) {
    RegisterLocomotionTypes(registry);
    RegisterAiRunnerTypes(registry);
}

}  // namespace lapout
