#pragma once

namespace lapout {

// True when the file descriptor is a terminal a person watches. Under Node,
// Emscripten's isatty answers yes for every standard stream, so there the
// answer comes from Node's own tty module.
bool IsTerminal(int fd);

}  // namespace lapout
