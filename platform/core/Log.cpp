#include "platform/core/Log.h"

#include <algorithm>

namespace lapout {

void Log::Info(std::string line) {
    // Dropping the older half at once keeps each line's cost constant on
    // average, where dropping one line at a time would move them all.
    if (lines_.size() >= 2 * kKeptLines) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kKeptLines));
    }
    lines_.push_back(std::move(line));
    for (const Sink& sink : sinks_) sink(lines_.back());
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace lapout
