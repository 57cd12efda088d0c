/*
 * Decides whether a player still has to choose a name, checks what they type and stores the
 * result. Wanted and Accept test for the same two cases, a blank name and the default one, so the
 * question and its answer agree.
 */
#include "frontend/NamePrompt.h"

#include <algorithm>

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "menu/UI_MenuProgressBar.h"
#include "platform/core/World.h"
#include "platform/lockstep/PlayerName.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

// An empty name is blank too, since all_of is true over no characters.
bool Blank(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

bool NamePrompt::Wanted(World& world) {
    const std::string name = ReadPlayerName(world);
    return name == prefs::kPlayerNameDefault || Blank(name);
}

std::optional<std::string> NamePrompt::Accept(std::string_view typed, std::string& error) {
    // Cleaned before the tests, so they judge the text that would be saved, not the raw typing.
    std::string name = PlayerName::Clean(typed);
    if (Blank(name)) {
        error = "Type the name your friends will see.";
        return std::nullopt;
    }
    if (name == prefs::kPlayerNameDefault) {
        error = std::string(prefs::kPlayerNameDefault) +
                " is every new player's name: choose one your friends will know.";
        return std::nullopt;
    }
    error.clear();
    return name;
}

void NamePrompt::Save(World& world, const std::string& name) {
    if (PreferenceStore* store = world.preferences()) store->SetString(prefs::kPlayerName, name);
    if (auto* menu = world.FindFirst<UI_MenuProgressBar>()) {
        if (UIInputField* field = menu->playerName.Get()) field->SetText(name);
    }
    if (world.trace().Enabled())
        world.trace().Emit("player_named", {{"name", name}, {"by", "friends"}});
}

}  // namespace lapout
