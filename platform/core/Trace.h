#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lapout {

// Structured events, one JSON object each: {"frame":N,"time":T,"ev":"name",...}.
// Building an event costs nothing unless a sink or the recorder is on, so call
// sites test Enabled() before they assemble their fields.
class Trace {
  public:
    using Sink = std::function<void(const nlohmann::json& event)>;

    bool Enabled() const { return recording_ || !sinks_.empty(); }
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Keep every event in memory as well (tests assert on them).
    void SetRecording(bool on) { recording_ = on; }
    // While muted, events reach neither the sinks nor the recorder (frames
    // that will be run again for real); Enabled() is unchanged, so the
    // logic takes the same path either way.
    void SetMuted(bool muted) { muted_ = muted; }

    void SetClock(std::uint64_t frame, float time) {
        frame_ = frame;
        time_ = time;
    }

    void Emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    const std::vector<nlohmann::json>& Events() const { return events_; }
    // The recorded events whose "ev" equals `event`, in order.
    std::vector<nlohmann::json> EventsNamed(std::string_view event) const;
    void Clear() { events_.clear(); }

  private:
    std::vector<Sink> sinks_;
    std::vector<nlohmann::json> events_;
    bool recording_ = false;
    bool muted_ = false;
    std::uint64_t frame_ = 0;
    float time_ = 0.0f;
};

}  // namespace lapout
