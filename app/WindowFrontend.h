#pragma once

#include <functional>
#include <string>

namespace lapout {

struct Options;

// How the program opens a window when one is wanted. `lapout` itself links
// no window, sound or GL library, so that headless runs and --version never
// load them: its frontend starts the desktop program in its place. The
// desktop program's frontend is the window itself.
struct WindowFrontend {
    // Why no window can open here ("no display available"), or empty when
    // one can. Without a window the game plays a headless race.
    std::function<std::string()> unavailable;
    // Plays in a window and returns the exit code.
    std::function<int(const Options&)> run;
};

}  // namespace lapout
