#include "race/RaceTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterRaceTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
