#pragma once

#include <string>

namespace lapout {

class Log;
class Trace;

// Opens a web address in the user's browser. Only what IsOpenableUrl accepts
// is handed on; a refusal is logged on `log`. Every attempt is traced as
// "url_open" {url, opened} while a trace is set.
class UrlOpener {
  public:
    explicit UrlOpener(Log& log) : log_(log) {}
    virtual ~UrlOpener() = default;

    // True when the address was handed to the browser (not that a page loaded).
    bool Open(const std::string& url);

    // The trace is not owned; pass nullptr to stop.
    void SetTrace(Trace* trace) { trace_ = trace; }

  protected:
    // Hands an address that passed the checks to the browser.
    virtual bool Launch(const std::string& url) = 0;
    Log& log() { return log_; }

  private:
    Log& log_;
    Trace* trace_ = nullptr;
};

}  // namespace lapout
