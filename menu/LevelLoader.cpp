/*
 * Passes a button's scene change straight to the world in the same call.
 */
#include "menu/LevelLoader.h"

#include "platform/core/World.h"

namespace lapout {

void LevelLoader::LoadLevel(std::int32_t sceneIndex) {
    world().LoadScene(sceneIndex);
}

void LevelLoader::Reload() {
    world().LoadScene(0);
}

}  // namespace lapout
