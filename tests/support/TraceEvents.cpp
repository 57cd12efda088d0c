#include "support/TraceEvents.h"

#include <fstream>

namespace lapout::test {

std::vector<nlohmann::json> TraceEventsOfFile(const std::filesystem::path& file,
                                              const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (name.empty() || e["ev"] == name) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace lapout::test
