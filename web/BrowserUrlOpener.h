#pragma once

#include <string>

#include "platform/net/UrlOpener.h"

namespace lapout {

// Opens addresses in a new browser tab, without giving that page a handle on
// this one (noopener). UrlOpener lets only https addresses through.
class BrowserUrlOpener : public UrlOpener {
  public:
    explicit BrowserUrlOpener(Log& log) : UrlOpener(log) {}

  protected:
    bool Launch(const std::string& url) override;
};

}  // namespace lapout
