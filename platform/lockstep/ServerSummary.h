#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

namespace lapout {

// What the relay server says about itself once a minute: its rooms and
// players now, and the refusals since the last summary by reason, so an
// operator sees at a glance whether players are being turned away and why.
class ServerSummary {
  public:
    using Clock = std::chrono::steady_clock;

    struct Now {
        std::size_t rooms = 0;
        std::size_t racing = 0;  // rooms with a race under way
        std::size_t players = 0;  // in a room: racing, or waiting for a race
        std::size_t connections = 0;
    };

    ServerSummary(std::chrono::milliseconds interval, Clock::time_point start)
        : interval_(interval), last_(start) {}

    // One refusal; `reason` is a short fixed text ("no such room"), never
    // one with codes or names in it, so the counts add up.
    void Refused(const std::string& reason) { ++refusals_[reason]; }
    // The summary line once an interval has passed since the last one
    // (and the counts start again), or empty.
    std::string Due(Clock::time_point now, const Now& state);

  private:
    std::chrono::milliseconds interval_;
    Clock::time_point last_;
    std::map<std::string, std::size_t> refusals_;
};

}  // namespace lapout
