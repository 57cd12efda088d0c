#pragma once

#include <string>
#include <string_view>

namespace lapout {

class Log;

// Only plain https addresses with a host (and at most a port from 1 to 65535)
// are ever opened: the addresses come from the game's own settings, and
// anything else (other schemes, user-info before the host, control characters,
// whitespace, non-ASCII bytes, a leading '-' that a launcher could read as an
// option) is a mistake or an attack.
bool IsOpenableUrl(std::string_view url);

// `text` made safe for one log line: control, non-ASCII and backslash bytes
// become \xNN escapes and very long text is cut.
std::string SanitiseForLog(std::string_view text);

// IsOpenableUrl, logging "Refused to open address: ..." when it says no.
bool CheckUrlBeforeOpening(std::string_view url, Log& log);

}  // namespace lapout
