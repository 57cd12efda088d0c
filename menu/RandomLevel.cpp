/*
 * Draws a level within kCap and loads it in the same call.
 */
#include "menu/RandomLevel.h"

#include "menu/LevelChoice.h"
#include "platform/core/World.h"

namespace lapout {

void RandomLevel::LoadRandomLevel() {
    world().LoadScene(ChooseRandomLevel(world(), kCap));
}

}  // namespace lapout
