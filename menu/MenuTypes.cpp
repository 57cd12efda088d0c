/*
 * Registers the menu's components under the names scene data uses, so that a scene can create
 * them, fill their references and bind buttons to their methods. It also adds one rule that checks
 * the wiring of objects. The strings are the link to the scenes: changing one here without
 * changing the scenes breaks that link.
 */
#include "menu/MenuTypes.h"

#include <optional>
#include <string>

#include "menu/LevelLoader.h"
#include "menu/MenuRequests.h"
#include "menu/Player.h"
#include "menu/RandomLevel.h"
#include "menu/UI_MenuProgressBar.h"
#include "menu/UI_Transition.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

namespace {

// The menu and the fade have no path without these references; a scene that
// leaves one out is refused at load instead of showing a half-filled menu.
std::optional<std::string> CheckMenuWiring(const GameObject& object) {
    // An object with neither component passes. With both, the fade is checked first, and the first
    // missing reference ends the check, so one error is reported at a time.
    if (const auto* fade = object.GetComponent<UI_Transition>()) {
        if (!fade->anim) return "UI_Transition needs \"anim\" (the animator with the Fade trigger)";
    }
    // playerName is not demanded here: OnCreate skips a missing field and SavePlayerName returns
    // without saving.
    if (const auto* menu = object.GetComponent<UI_MenuProgressBar>()) {
        if (!menu->currentLevel) return "UI_MenuProgressBar needs \"currentLevel\"";
        if (!menu->nextLevel) return "UI_MenuProgressBar needs \"nextLevel\"";
        if (!menu->progressBar) return "UI_MenuProgressBar needs \"progressBar\"";
        if (!menu->gdpr) return "UI_MenuProgressBar needs \"gdpr\" (the consent dialog object)";
    }
    return std::nullopt;
}

}  // namespace

void RegisterMenuTypes(ComponentRegistry& registry) {
    registry.Add<UI_Transition>("UI_Transition")
        .Field("anim", &UI_Transition::anim)
        .Field("lastLevel", &UI_Transition::lastLevel)
        .Operation("LoadLevel", &UI_Transition::LoadLevel)
        .Operation("LoadRandomLevel", &UI_Transition::LoadRandomLevel);
    registry.Add<LevelLoader>("LevelLoader")
        .Operation("LoadLevel", &LevelLoader::LoadLevel)
        .Operation("Reload", &LevelLoader::Reload);
    registry.Add<RandomLevel>("RandomLevel")
        .Operation("LoadRandomLevel", &RandomLevel::LoadRandomLevel);
    registry.Add<UI_MenuProgressBar>("UI_MenuProgressBar")
        .Field("currentLevel", &UI_MenuProgressBar::currentLevel)
        .Field("nextLevel", &UI_MenuProgressBar::nextLevel)
        .Field("playerName", &UI_MenuProgressBar::playerName)
        .Field("progressBar", &UI_MenuProgressBar::progressBar)
        .Field("gdpr", &UI_MenuProgressBar::gdpr)
        .Operation("SavePlayerName", &UI_MenuProgressBar::SavePlayerName);
    // quitButton has no wiring check, since Offer does nothing when the reference is empty.
    registry.Add<MenuRequests>("MenuRequests")
        .Field("quitButton", &MenuRequests::quitButton)
        .Operation("Quit", &MenuRequests::Quit);
    // Needs no fields or operations, as its work happens in OnCreate.
    registry.Add<Player>("Player");
    registry.AddObjectRule(CheckMenuWiring);
}

}  // namespace lapout
