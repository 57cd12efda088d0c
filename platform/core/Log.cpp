#include "platform/core/Log.h"

#include <algorithm>

namespace lapout {

void Log::Info(std::string line) {
    lines_.push_back(std::move(line));
    for (const Sink& sink : sinks_) sink(lines_.back());
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace lapout
