/*
 * Converts 32-bit floats to and from text; a template picks std::to_chars or a printf format at
 * compile time, and parsing goes through ParseNumber.
 */
#include "platform/port/FloatText.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/port/ParseNumber.h"

namespace lapout {

namespace {

template <class T>
concept HasFloatToChars = requires(char* p, T v) {
    std::to_chars(p, p, v);
};

// A template, so that the branch the host lacks is never compiled.
template <class T>
std::string Format(T value) {
    char buf[32];
    if constexpr (HasFloatToChars<T>) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, ec == std::errc() ? end : buf);
    } else {
        // Nine significant digits tell any two 32-bit floats apart: 0.1f becomes 0.100000001,
        // which reads back as 0.1f.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
        return buf;
    }
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) {
    return ParseNumber(text, out);
}

std::string FormatFloat(float value) {
    return Format(value);
}

}  // namespace lapout
