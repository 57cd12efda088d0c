#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/UrlOpener.h"

namespace lapout {

class Log;

// Opens addresses with the desktop's xdg-open, started directly (no shell) with
// the address as its single argument. Does not wait for the browser: each
// launcher gets a thread that waits for it, so a finished launcher never stays
// behind as a zombie, however long the game runs without opening another.
class XdgUrlOpener : public UrlOpener {
  public:
    // `program` is looked up on PATH unless it contains a '/'.
    explicit XdgUrlOpener(Log& log, std::string program = "xdg-open");
    // Launchers still running are left to their waiting threads.
    ~XdgUrlOpener() override = default;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    // The argument vector Open starts: the program, then the address.
    std::vector<std::string> CommandLine(const std::string& url) const;

    // Blocks until every launcher started so far has ended; returns how many
    // ended with a non-zero status.
    int WaitForLaunchers();

  protected:
    bool Launch(const std::string& url) override;

  private:
    struct Exits;

    std::string program_;
    std::shared_ptr<Exits> exits_;
};

}  // namespace lapout
