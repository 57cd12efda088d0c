#pragma once

#include <optional>

#include "desktop/ScriptPlayer.h"

namespace lapout {

struct Options;

// The windowed game: SDL2 window and input, OpenGL 3.3 rendering, Dear ImGui
// widgets and SDL2_mixer sound around one GameRuntime.
//
// Set LAPOUT_SCRIPT to a SmokeScript text to drive a run unattended (the
// smoke test does): "wait 1; press Play; waitfor Game Over; shot over.ppm; quit".
class DesktopApp {
  public:
    // Whether a window can open here: a display is named in the environment
    // and SDL's video starts (it is left started).
    static bool DisplayAvailable();
    // Plays in a window until it is closed. Returns the process exit code.
    static int Run(const Options& options);

  private:
    static int Watch(const Options& options, std::optional<ScriptPlayer> script);
};

}  // namespace lapout
