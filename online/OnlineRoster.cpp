/*
 * Hands the online players' names to the scene's RaceNames on creation.
 */
#include "online/OnlineRoster.h"

#include "cosmetic/RaceNames.h"
#include "platform/core/World.h"

namespace lapout {

void OnlineRoster::OnCreate() {
    world().SceneState<RaceNames>().SeatHumans(names);
}

}  // namespace lapout
