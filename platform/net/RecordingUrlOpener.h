#pragma once

#include <string>
#include <vector>

#include "platform/net/UrlOpener.h"

namespace lapout {

// Keeps the addresses it would have opened; the refusals are the real
// opener's, so tests see exactly what a player's browser would get.
class RecordingUrlOpener : public UrlOpener {
  public:
    explicit RecordingUrlOpener(Log& log) : UrlOpener(log) {}

    const std::vector<std::string>& Opened() const { return opened_; }

  protected:
    bool Launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace lapout
