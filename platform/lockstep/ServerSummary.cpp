/*
 * Builds the relay server's periodic summary line from the caller's current figures and the
 * refusals counted since the previous line.
 */
#include "platform/lockstep/ServerSummary.h"

namespace lapout {

std::string ServerSummary::Due(Clock::time_point now, const Now& state) {
    if (now - last_ < interval_) return {};
    // Measured before last_ moves, since a late call covers more than interval_; fractions are
    // cut, so 60.9 s prints as 60.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - last_).count();
    last_ = now;
    std::string line = "summary: " + std::to_string(state.rooms) + " rooms (" +
                       std::to_string(state.racing) + " racing), " +
                       std::to_string(state.players) + " players, " +
                       std::to_string(state.connections) + " connections; refused in the last " +
                       std::to_string(seconds) + " s: ";
    if (refusals_.empty()) return line + "none";
    bool first = true;
    // The map iterates in sorted order, so reasons keep their order between summaries.
    for (const auto& [reason, count] : refusals_) {
        line += (first ? "" : ", ") + reason + " " + std::to_string(count);
        first = false;
    }
    refusals_.clear();
    return line;
}

}  // namespace lapout
