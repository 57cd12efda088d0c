#pragma once

#include <chrono>

namespace lapout {

// A token bucket: `perSecond` events a second on average, bursts of up to
// `burst` at once.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst, Clock::time_point now)
        : perSecond_(perSecond), burst_(burst), tokens_(burst), last_(now) {}

    // True, and one token spent, when an event may happen at `now`.
    bool Allow(Clock::time_point now);

  private:
    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point last_;
};

}  // namespace lapout
