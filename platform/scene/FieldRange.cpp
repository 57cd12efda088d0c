/*
 * Tests a number against a FieldRange and words the resulting load error.
 */
#include "platform/scene/FieldRange.h"

#include <sstream>

namespace lapout {

std::optional<std::string> FieldRange::Problem(float v) const {
    // The negated comparisons make NaN count as low, so it is refused.
    const bool low = aboveMin ? !(v > min) : !(v >= min);
    if (!low && v <= max) return std::nullopt;
    std::ostringstream text;
    text << v << " is out of range: expected " << (aboveMin ? "above " : "from ") << min
         << (aboveMin ? " up to " : " to ") << max;
    return text.str();
}

}  // namespace lapout
