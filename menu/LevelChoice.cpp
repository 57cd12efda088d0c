/*
 * Picks a random level from the saved progress and a cap.
 */
#include "menu/LevelChoice.h"

#include <algorithm>

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"

namespace lapout {

std::int32_t ChooseRandomLevel(World& world, std::int32_t cap) {
    const std::int32_t nextLevel = ReadPrefInt(world, prefs::kNextLevel, prefs::kNextLevelDefault);
    const std::int32_t highest = std::max(std::min(nextLevel, cap), 1);
    // Range leaves out its upper bound: saved 4, cap 10 draws from Range(1, 5), levels 1 to 4.
    return world.random().Range(1, highest + 1);
}

}  // namespace lapout
