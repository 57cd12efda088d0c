#include "platform/net/UrlOpener.h"

#include "platform/core/Trace.h"
#include "platform/memory/ArenaPause.h"
#include "platform/net/UrlPolicy.h"

namespace lapout {

bool UrlOpener::Open(const std::string& url) {
    // Nothing the opener keeps or logs belongs to the world that asked.
    const ArenaPause outside;
    const bool opened = CheckUrlBeforeOpening(url, log_) && Launch(url);
    if (trace_ != nullptr && trace_->Enabled()) {
        trace_->Emit("url_open", {{"url", SanitiseForLog(url)}, {"opened", opened}});
    }
    return opened;
}

}  // namespace lapout
