#pragma once

#include <filesystem>

#include "app/WindowFrontend.h"

namespace lapout {

// The desktop program, `lapout-desktop`, installed beside `lapout`: the same
// game with the SDL2 window, OpenGL and sound linked in. `lapout` replaces
// itself with it (exec) when a window is wanted, so the window's libraries
// load only then, and the player's process, exit code and terminal stay one.
class DesktopProgram {
  public:
    static constexpr const char* kFileName = "lapout-desktop";

    // The desktop program beside the running executable; empty when there is
    // none (a build without the desktop frontend).
    static std::filesystem::path Find();

    // The frontend of `lapout`: a window is possible when a display is named
    // in the environment and the desktop program exists; running it execs
    // the desktop program with the same arguments, which then checks that
    // the display really opens. `argv` must outlive the frontend.
    static WindowFrontend Launcher(char** argv);
};

}  // namespace lapout
