/*
 * Checks an address before keeping it, so a refused one never enters the recorded list.
 */
#include "platform/net/RecordingUrlOpener.h"

#include "platform/net/UrlPolicy.h"

namespace lapout {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!CheckUrlBeforeOpening(url, log_)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace lapout
