#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lapout {

class GameObject;

// A scene with a referee (PlaceManager) is a race scene, and a race scene
// cannot play without its HUD, roster, match controller, camera controller
// and an object tagged "Finish", nor with a runner that cannot count its
// crossings. Names everything missing at once.
std::optional<std::string> CheckRaceScene(const std::vector<GameObject*>& sceneObjects);

}  // namespace lapout
