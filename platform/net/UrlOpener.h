#pragma once

#include <string>

namespace lapout {

// Opens a web address in the user's browser. Implementations open only what
// IsOpenableUrl accepts and log a refusal for anything else.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the address was handed to the browser (not that a page loaded).
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace lapout
