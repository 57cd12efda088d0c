/*
 * Answers whether a descriptor is a terminal, through Node's tty module under Emscripten, where a
 * page without Node gets false, and through isatty elsewhere.
 */
#include "platform/port/IsTerminal.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, lapout_node_isatty, (int fd), {
    if (typeof process === "undefined" || typeof require !== "function") return 0;
    return require("tty").isatty(fd) ? 1 : 0;
});
// clang-format on
#endif

namespace lapout {

bool IsTerminal(int fd) {
#ifdef __EMSCRIPTEN__
    return lapout_node_isatty(fd) != 0;
#else
    return isatty(fd) != 0;
#endif
}

}  // namespace lapout
