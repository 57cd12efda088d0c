#pragma once

#include <cstdint>

namespace lapout {

class World;

// The random level pick shared by the fade and the instant loader: a level in
// 1 to min("Next Level", cap), both ends included. Level scenes start at build
// index 1, so a damaged store ("Next Level" 0 or below) or a cap below 1 still
// gives level 1 rather than the menu or an index the build lacks.
std::int32_t ChooseRandomLevel(World& world, std::int32_t cap);

}  // namespace lapout
