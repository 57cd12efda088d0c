#pragma once

#include <cstdint>
#include <string>

namespace lapout {

class World;

// Reads of the saved values through the world's preference store. A world
// without a store (a bare test world) reads every key as its default, the
// same as a store that has never been written.
std::int32_t ReadPrefInt(World& world, const std::string& key, std::int32_t def);
float ReadPrefFloat(World& world, const std::string& key, float def);
std::string ReadPrefString(World& world, const std::string& key, const std::string& def);
// The saved player name as every reader must see it: a stored name that is
// not a clean one (written by an older build, another tool or by hand) is
// read cleaned, and the store keeps what it holds.
std::string ReadPlayerName(World& world);

}  // namespace lapout
