/*
 * Reads saved values for the menu and the runner. Each helper asks the world for its store again
 * on every call and hands back the caller's default when there is none.
 */
#include "menu/MenuPrefs.h"

#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/lockstep/PlayerName.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

std::int32_t ReadPrefInt(World& world, const std::string& key, std::int32_t def) {
    PreferenceStore* store = world.preferences();
    return store != nullptr ? store->GetInt(key, def) : def;
}

float ReadPrefFloat(World& world, const std::string& key, float def) {
    PreferenceStore* store = world.preferences();
    return store != nullptr ? store->GetFloat(key, def) : def;
}

std::string ReadPrefString(World& world, const std::string& key, const std::string& def) {
    PreferenceStore* store = world.preferences();
    return store != nullptr ? store->GetString(key, def) : def;
}

std::string ReadPlayerName(World& world) {
    // Cleaning comes after the read, so the default name passes through it too.
    return PlayerName::Clean(ReadPrefString(world, prefs::kPlayerName, prefs::kPlayerNameDefault));
}

}  // namespace lapout
