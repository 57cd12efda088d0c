#include "menu/MenuTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterMenuTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
