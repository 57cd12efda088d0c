#include "platform/scene/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/scene/SceneError.h"

namespace lapout {

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path, "", "cannot open the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(path, "", std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace lapout
