#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lapout {

// The engine's information log. Every line is kept (tests and the trace read
// them back) and handed to each sink, in the order the sinks were added.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    void Info(std::string line);
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

    const std::vector<std::string>& Lines() const { return lines_; }
    // True when some line equals `line` exactly.
    bool Contains(const std::string& line) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<Sink> sinks_;
};

}  // namespace lapout
