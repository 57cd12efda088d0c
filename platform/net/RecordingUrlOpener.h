#pragma once

#include <string>
#include <vector>

#include "platform/net/UrlOpener.h"

namespace lapout {

class Log;

// Keeps the addresses it would have opened; applies the same refusals as the
// real opener, so tests see exactly what a player's browser would get.
class RecordingUrlOpener : public UrlOpener {
  public:
    explicit RecordingUrlOpener(Log& log) : log_(log) {}

    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    Log& log_;
    std::vector<std::string> opened_;
};

}  // namespace lapout
