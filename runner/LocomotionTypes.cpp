#include "runner/LocomotionTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterLocomotionTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
