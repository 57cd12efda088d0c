/*
 * Registers the online race components under the names scene data uses to create and fill them.
 */
#include "online/OnlineTypes.h"

#include "online/OnlineRoster.h"
#include "online/RemoteRunner.h"
#include "online/RoomRunner.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterOnlineTypes(ComponentRegistry& registry) {
    // Registered without fields, so a scene can add it but not configure it.
    registry.Add<RemoteRunner>("RemoteRunner");
    registry.Add<RoomRunner>("RoomRunner")
        .Field("slot", &RoomRunner::slot)
        .Field("playerName", &RoomRunner::playerName);
    registry.Add<OnlineRoster>("OnlineRoster").Field("names", &OnlineRoster::names);
}

}  // namespace lapout
