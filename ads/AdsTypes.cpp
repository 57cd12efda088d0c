#include "ads/AdsTypes.h"

#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterAdsTypes(ComponentRegistry& /*registry*/) {}

}  // namespace lapout
