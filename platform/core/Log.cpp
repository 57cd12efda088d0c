#include "platform/core/Log.h"

#include <algorithm>

#include "platform/memory/ArenaPause.h"

namespace lapout {

void Log::Info(std::string line) {
    if (muted_) return;
    // Dropping the older half at once keeps each line's cost constant on
    // average, where dropping one line at a time would move them all.
    if (lines_.size() >= 2 * kKeptLines) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kKeptLines));
    }
    lines_.push_back(std::move(line));
    if (sinks_.empty()) return;
    // Sinks keep what they are given beyond any restore of the world.
    const ArenaPause outside;
    for (const Sink& sink : sinks_) sink(lines_.back());
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace lapout
