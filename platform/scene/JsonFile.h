#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lapout {

// Reads and parses a JSON file; a missing file or a syntax error becomes a
// SceneError naming the file (and the byte where parsing stopped).
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace lapout
