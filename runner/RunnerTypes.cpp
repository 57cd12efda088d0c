#include "runner/RunnerTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterRunnerTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
