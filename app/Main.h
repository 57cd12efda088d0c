#pragma once

#include "app/WindowFrontend.h"

namespace lapout {

struct Options;

// The whole program behind main(): parses the command line and plays,
// headless or in a window through `window`. Returns the process exit code.
int Main(int argc, char** argv, const WindowFrontend& window);

// A headless run of the game as the options ask (`lapout --headless`).
int RunHeadless(const Options& options);

}  // namespace lapout
