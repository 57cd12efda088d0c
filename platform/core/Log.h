#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lapout {

// A channel of information lines. The world has two: the game's log, which
// holds only what the game itself says, and diagnostics, which report broken
// data and trouble with files (the frontends send those to stderr).
//
// Every line is handed to each sink, in the order the sinks were added. The
// most recent lines are also kept for tests and for whoever asks later; a long
// run drops the oldest, so memory stays bounded however long the game runs.
class Log {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // At least this many of the latest lines are kept.
    static constexpr std::size_t kKeptLines = 1000;

    void Info(std::string line);
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // While muted, lines are dropped (frames that will be run again for
    // real say them then).
    void SetMuted(bool muted) { muted_ = muted; }

    // The kept lines, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // True when some kept line equals `line` exactly.
    bool Contains(const std::string& line) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    std::vector<Sink> sinks_;
    bool muted_ = false;
};

}  // namespace lapout
