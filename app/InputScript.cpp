#include "app/InputScript.h"

#include <charconv>
#include <sstream>

#include "platform/io/FileAccess.h"

namespace lapout {

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadRegularFile(path, kMaxFileBytes, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return Parse(text, path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    frames_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        const std::string field = line.substr(first, last - first + 1);
        std::uint64_t frame = 0;
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), frame);
        if (ec != std::errc() || ptr != field.data() + field.size() || frame == 0) {
            error = name + ":" + std::to_string(number) + ": expected a frame number of 1 or more";
            frames_.clear();
            return false;
        }
        frames_.insert(frame);
    }
    return true;
}

}  // namespace lapout
