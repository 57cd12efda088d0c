/*
 * Fills one registry by passing it first to the platform's registration function and then to one
 * function per game module. A module's types join through its call here, so a new module needs
 * both.
 */
#include "app/game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cosmetic/CosmeticTypes.h"
#include "hud/HudTypes.h"
#include "menu/MenuTypes.h"
#include "online/OnlineTypes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformTypes.h"
#include "race/RaceTypes.h"
#include "runner/RunnerTypes.h"

namespace lapout {

void RegisterGameTypes(ComponentRegistry& registry) {
    RegisterPlatformTypes(registry);
    RegisterRunnerTypes(registry);
    RegisterRaceTypes(registry);
    RegisterHudTypes(registry);
    RegisterMenuTypes(registry);
    RegisterCosmeticTypes(registry);
    RegisterAdsTypes(registry);
    RegisterOnlineTypes(registry);
}

}  // namespace lapout
