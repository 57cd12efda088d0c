#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace lapout {

// The server's log of refusals that strangers can cause by the thousand
// (too many connections or rooms from one address): the first of a kind is
// logged at once, later ones are counted and logged together at most once
// per interval, so a flood cannot flood the log.
class RefusalLog {
  public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<void(const std::string&)>;

    RefusalLog(std::chrono::milliseconds interval, Sink sink)
        : interval_(interval), sink_(std::move(sink)) {}

    // One refusal of kind `what` (for example "connection: too many from one
    // address (limit 16, --max-connections-per-address)") at `now`; logged
    // as "<what>: refused N [in the last T s]".
    void Note(const std::string& what, Clock::time_point now);
    // Logs the counts that are due at `now`.
    void Flush(Clock::time_point now);

  private:
    struct Kind {
        std::size_t unlogged = 0;
        Clock::time_point lastLogged{};
        bool everLogged = false;
    };
    void Log(const std::string& what, Kind& kind, Clock::time_point now);

    std::chrono::milliseconds interval_;
    Sink sink_;
    std::map<std::string, Kind> kinds_;
};

}  // namespace lapout
