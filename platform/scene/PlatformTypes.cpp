#include "platform/scene/PlatformTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterPlatformTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
