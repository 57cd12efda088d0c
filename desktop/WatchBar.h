#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lapout {

// The controls along the bottom of watch mode: play and pause, the speed,
// restart, a scrub bar over the race's frames, and the way back. It only
// draws and reports what was chosen; WatchMode acts on it.
class WatchBar {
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
    };

    static Choice Draw(const State& state, float windowWidth, float windowHeight, float scale);
    // For scripted runs: what a button label stands for.
    static Choice FromLabel(const std::string& label, const State& state);
};

}  // namespace lapout
