#include "hud/HudTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterHudTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
