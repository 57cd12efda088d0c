/*
 * Copies the five static instance references out into a set and back again. Install overwrites all
 * five, so an empty member clears its singleton; take Current first to be able to restore them.
 */
#include "app/GameSingletons.h"

#include "ads/ServicesManager.h"
#include "hud/UI_Manager.h"
#include "hud/UI_PlayersInfo.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"

namespace lapout {

GameSingletons GameSingletons::Current() {
    return {GameManager::instance, PlaceManager::instance, UI_Manager::instance,
            UI_PlayersInfo::instance, ServicesManager::instance};
}

void GameSingletons::Install() const {
    GameManager::instance = gameManager;
    PlaceManager::instance = placeManager;
    UI_Manager::instance = uiManager;
    UI_PlayersInfo::instance = playersInfo;
    ServicesManager::instance = services;
}

}  // namespace lapout
