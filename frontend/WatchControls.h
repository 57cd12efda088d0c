#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lapout {

// What the controls of watch mode show and what a press on them means, for
// every frontend: play and pause, the speed, restart, a scrub bar over the
// race's frames, and the way back. A frontend draws them its own way and
// hands back a Choice; WatchMode acts on it.
class WatchControls {
  public:
    struct State {
        bool paused = false;
        bool ended = false;
        int speedIndex = 0;
        std::uint64_t frame = 0;
        std::uint64_t frames = 0;
        double fps = 60.0;
        std::string title;  // what is being watched
        const char* backLabel = "Back";
    };
    struct Choice {
        bool togglePause = false;
        bool restart = false;
        bool back = false;
        std::optional<int> speedIndex;
        std::optional<std::uint64_t> seek;

        bool Any() const { return togglePause || restart || back || speedIndex || seek; }
    };

    static constexpr const char* kRestart = "Restart";
    // "Pause", "Play", or "Play again" once the race has ended.
    static const char* PauseLabel(const State& state);
    // What a button label stands for (scripted runs, the web page's buttons).
    static Choice FromLabel(const std::string& label, const State& state);
};

}  // namespace lapout
