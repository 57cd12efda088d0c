/*
 * Defines the same factory as the recording variant, so a program links only one of them.
 */
#include "platform/net/HostUrlOpener.h"
#include "platform/net/XdgUrlOpener.h"

namespace lapout {

std::unique_ptr<UrlOpener> MakeHostUrlOpener(Log& log) {
    return std::make_unique<XdgUrlOpener>(log);
}

}  // namespace lapout
