/*
 * Counts refusals per kind: Note logs when the interval allows, Flush picks up counts left
 * waiting, and both go through Log, which resets the count.
 */
#include "platform/lockstep/RefusalLog.h"

namespace lapout {

void RefusalLog::Note(const std::string& what, Clock::time_point now) {
    Kind& kind = kinds_[what];
    ++kind.unlogged;
    if (!kind.everLogged || now - kind.lastLogged >= interval_) Log(what, kind, now);
}

void RefusalLog::Flush(Clock::time_point now) {
    for (auto& [what, kind] : kinds_) {
        // Note logs a new kind at once, so a count waiting here already has its lastLogged.
        if (kind.unlogged > 0 && now - kind.lastLogged >= interval_) Log(what, kind, now);
    }
}

void RefusalLog::Log(const std::string& what, Kind& kind, Clock::time_point now) {
    // Truncates to whole seconds: 1500 ms prints as 1.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval_).count();
    sink_(what + ": refused " + std::to_string(kind.unlogged) +
          (kind.everLogged ? " in the last " + std::to_string(seconds) + " s" : ""));
    kind.unlogged = 0;
    kind.lastLogged = now;
    kind.everLogged = true;
}

}  // namespace lapout
