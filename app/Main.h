#pragma once

namespace lapout {

// The whole program behind main(): parses the command line and plays,
// headless or in a window. Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace lapout
