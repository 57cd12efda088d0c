/*
 * Binds the HUD components' type names to their classes, and field names to pointers to their
 * public members. Everything goes through the one registry passed in, and no component is created
 * here. State that a component works out while running is left out of its entry.
 */
#include "hud/HudTypes.h"

#include "hud/RaceBriefing.h"
#include "hud/RaceHints.h"
#include "hud/UI_LeaderPanel.h"
#include "hud/UI_Manager.h"
#include "hud/UI_PlayerInfo.h"
#include "hud/UI_PlayersInfo.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"

namespace lapout {

void RegisterHudTypes(ComponentRegistry& registry) {
    // GameOver is registered as an operation, so it can be reached by name as well as called
    // directly.
    registry.Add<UI_Manager>("UI_Manager")
        .Field("leaderBoard", &UI_Manager::leaderBoard)
        .Field("leaderPanelTemplate", &UI_Manager::leaderPanelTemplate)
        .Field("gameOverPanel", &UI_Manager::gameOverPanel)
        .Field("playersInfo", &UI_Manager::playersInfo)
        .Operation("GameOver", &UI_Manager::GameOver);

    registry.Add<RaceHints>("RaceHints")
        .Field("label", &RaceHints::label)
        .Field("panel", &RaceHints::panel);

    // Only the duration is a field; the clearing time is worked out from it on the first frame.
    registry.Add<RaceBriefing>("RaceBriefing")
        .Field("courseLabel", &RaceBriefing::courseLabel)
        .Field("goalLabel", &RaceBriefing::goalLabel)
        .Field("showFor", &RaceBriefing::showFor);

    registry.Add<UI_LeaderPanel>("UI_LeaderPanel")
        .Field("place", &UI_LeaderPanel::place)
        .Field("playerName", &UI_LeaderPanel::playerName);

    // The list of rows is not a field, since the roster fills it from the runners it finds.
    registry.Add<UI_PlayersInfo>("UI_PlayersInfo")
        .Field("infoPanel", &UI_PlayersInfo::infoPanel)
        .Field("infoTemplate", &UI_PlayersInfo::infoTemplate);

    registry.Add<UI_PlayerInfo>("UI_PlayerInfo")
        .Field("playerName", &UI_PlayerInfo::playerName)
        .Field("bg", &UI_PlayerInfo::bg)
        .Field("deadColor", &UI_PlayerInfo::deadColor)
        .Field("playerColor", &UI_PlayerInfo::playerColor);
}

}  // namespace lapout
