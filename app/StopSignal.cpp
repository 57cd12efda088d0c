/*
 * The signal handler only sets a flag, which the program's own loop reads when it is ready to
 * stop.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace lapout {

namespace {

// The type a signal handler may portably write; volatile makes each check read it again.
volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int) {
    stop_requested = 1;
}

}  // namespace

void StopSignal::Install() {
    stop_requested = 0;
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

bool StopSignal::Requested() {
    return stop_requested != 0;
}

}  // namespace lapout
