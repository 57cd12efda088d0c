/*
 * Builds the opener that keeps accepted addresses in memory instead of starting a program.
 */
#include "platform/net/HostUrlOpener.h"
#include "platform/net/RecordingUrlOpener.h"

namespace lapout {

std::unique_ptr<UrlOpener> MakeHostUrlOpener(Log& log) {
    return std::make_unique<RecordingUrlOpener>(log);
}

}  // namespace lapout
