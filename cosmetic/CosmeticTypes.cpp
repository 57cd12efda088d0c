#include "cosmetic/CosmeticTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterCosmeticTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
