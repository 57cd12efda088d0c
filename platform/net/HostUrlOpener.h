#pragma once

#include <memory>

#include "platform/net/UrlOpener.h"

namespace lapout {

class Log;

// The host's way to show a web page: xdg-open on a Linux desktop. Where the
// build cannot start programs (WebAssembly) it records and logs the address
// instead; the web page brings its own opener.
std::unique_ptr<UrlOpener> MakeHostUrlOpener(Log& log);

}  // namespace lapout
