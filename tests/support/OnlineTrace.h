#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lapout {
class Trace;
}

namespace lapout::test {

// Whether a trace event of an online race is local: only the machine that
// wrote it has it (what its own player is shown and presses, its saves, its
// ads; docs/online-races.md lists them and says why).
bool IsLocalEvent(const nlohmann::json& event);
// The race's events, each as its JSON line, local ones left out.
std::vector<std::string> RaceEvents(const Trace& trace);
std::vector<std::string> RaceEventsOfFile(const std::string& path);

}  // namespace lapout::test
