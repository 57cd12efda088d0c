#include "runner/AiRunnerTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterAiRunnerTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
