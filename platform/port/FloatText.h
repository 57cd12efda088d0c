#pragma once

#include <string>
#include <string_view>

namespace lapout {

// 32-bit floats to and from text the same way on every host, whichever
// conversions the host's library offers (Emscripten's has none for floats).
// ParseFloat takes all of `text` (no spaces, '+' or hexadecimal) or fails.
bool ParseFloat(std::string_view text, float& out);
// Text that reads back as the same float; the shortest where the library
// can say it, else nine significant digits.
std::string FormatFloat(float value);

}  // namespace lapout
