#pragma once

#include <string>

#include "platform/net/UrlOpener.h"

namespace lapout {

class Log;

// Opens addresses in a new browser tab, without giving that page a handle on
// this one (noopener). Only what IsOpenableUrl accepts (https) is opened.
class BrowserUrlOpener : public UrlOpener {
  public:
    explicit BrowserUrlOpener(Log& log) : log_(log) {}
    bool Open(const std::string& url) override;

  private:
    Log& log_;
};

}  // namespace lapout
