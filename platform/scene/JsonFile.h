#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace lapout {

// The largest JSON file the game reads. A shipped level is about 20 KB, and
// a runner's entry in it about 400 bytes: 10,000 runners are about 4 MB.
constexpr std::size_t kMaxJsonFileBytes = std::size_t{32} << 20;

// Reads and parses a JSON file; a missing file, one that is not a regular
// file or is too large, a syntax error or nesting too deep becomes a
// SceneError naming the file and the JSON path where reading stopped.
nlohmann::json ReadJsonFile(const std::string& path);
// The same for text already in memory; `name` names it in errors.
nlohmann::json ParseJsonText(const std::string& text, const std::string& name);

}  // namespace lapout
