/*
 * Reads a double by handing the text to the ParseNumber template.
 */
#include "platform/port/ParseDouble.h"

#include "platform/port/ParseNumber.h"

namespace lapout {

bool ParseDouble(std::string_view text, double& out) {
    return ParseNumber(text, out);
}

}  // namespace lapout
