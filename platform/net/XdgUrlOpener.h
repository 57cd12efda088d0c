#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/net/UrlOpener.h"

namespace lapout {

class Log;

// Opens addresses with the desktop's xdg-open, started directly (no shell) with
// the address as its single argument. Does not wait for the browser: finished
// launchers are reaped on later calls and on destruction.
class XdgUrlOpener : public UrlOpener {
  public:
    // `program` is looked up on PATH unless it contains a '/'.
    explicit XdgUrlOpener(Log& log, std::string program = "xdg-open");
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    bool Open(const std::string& url) override;

    // The argument vector Open starts: the program, then the address.
    std::vector<std::string> CommandLine(const std::string& url) const;

    // Blocks until every launcher started so far has ended; returns how many
    // ended with a non-zero status.
    int WaitForLaunchers();

  private:
    void ReapFinished();

    Log& log_;
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace lapout
