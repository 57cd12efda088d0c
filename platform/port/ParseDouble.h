#pragma once

#include <string_view>

namespace lapout {

// Reads all of `text` as a decimal floating-point number. False when the text
// is empty, has anything after the number, or is out of range. Always the
// "C" number format, whatever the process locale.
bool ParseDouble(std::string_view text, double& out);

}  // namespace lapout
