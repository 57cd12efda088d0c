#include "web/BrowserUrlOpener.h"

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/net/UrlPolicy.h"

// clang-format off
// A click's user activation lasts a few seconds, so a button pressed in the
// frame after the click may still open a tab. With noopener, window.open
// returns null even when the tab opened, so a thrown error is the only failure.
EM_JS(int, lapout_open_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace lapout {

bool BrowserUrlOpener::Launch(const std::string& url) {
    if (lapout_open_tab(url.c_str()) != 0) return true;
    log().Info("The browser did not open " + SanitiseForLog(url));
    return false;
}

}  // namespace lapout
