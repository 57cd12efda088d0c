/*
 * Builds one JSON object per event, stamped with the current frame and time, hands it to the
 * sinks, then stores it if recording is on.
 */
#include "platform/core/Trace.h"

#include "platform/memory/ArenaPause.h"

namespace lapout {

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    if (!Enabled() || muted_) return;
    nlohmann::json e = nlohmann::json::object();
    e["frame"] = frame_;
    e["time"] = time_;
    e["ev"] = event;
    // Copied in after the header, so a field named `time` replaces the clock's value. Anything but
    // an object is left out.
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) e[key] = std::move(value);
    }
    if (!sinks_.empty()) {
        // Sinks keep what they are given beyond any restore of the world.
        const ArenaPause outside;
        for (const Sink& sink : sinks_) sink(e);
    }
    if (recording_) events_.push_back(std::move(e));
}

std::vector<nlohmann::json> Trace::EventsNamed(std::string_view event) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events_) {
        if (e.value("ev", "") == event) out.push_back(e);
    }
    return out;
}

}  // namespace lapout
