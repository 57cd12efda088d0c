#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lapout::test {

// The events of a trace file, one JSON object a line; with `name`, only the
// events of that kind ("ev").
std::vector<nlohmann::json> TraceEventsOfFile(const std::filesystem::path& file,
                                              const std::string& name = "");

}  // namespace lapout::test
