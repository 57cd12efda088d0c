#pragma once

namespace lapout {

// SIGINT and SIGTERM as a request to stop that a loop checks, so a process
// can end cleanly: a server closes its connections, a client says goodbye
// to its room. A signal also cuts short a blocking wait (EINTR).
class StopSignal {
  public:
    // Installs the handlers and clears any earlier request.
    static void Install();
    static bool Requested();
};

}  // namespace lapout
