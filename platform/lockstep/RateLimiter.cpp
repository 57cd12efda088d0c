/*
 * Refills tokens for the time elapsed, capped at burst_, then spends one per allowed event.
 */
#include "platform/lockstep/RateLimiter.h"

#include <algorithm>

namespace lapout {

bool RateLimiter::Allow(Clock::time_point now) {
    // An earlier `now` refills nothing and leaves last_ alone.
    if (now > last_) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        tokens_ = std::min(burst_, tokens_ + seconds * perSecond_);
        last_ = now;
    }
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
}

}  // namespace lapout
