#include "platform/port/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace lapout {

namespace {

template <class T>
concept HasFloatFromChars = requires(const char* p, T& v) {
    std::from_chars(p, p, v);
};
template <class T>
concept HasFloatToChars = requires(char* p, T v) {
    std::to_chars(p, p, v);
};

// Templates, so that the branch the host lacks is never compiled.
template <class T>
bool Parse(std::string_view text, T& out) {
    if constexpr (HasFloatFromChars<T>) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    } else {
        if (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
            text.find_first_of("xX") != std::string_view::npos)
            return false;
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
        out = value;
        return true;
    }
}

template <class T>
std::string Format(T value) {
    char buf[32];
    if constexpr (HasFloatToChars<T>) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, ec == std::errc() ? end : buf);
    } else {
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
        return buf;
    }
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) {
    return !text.empty() && Parse(text, out);
}

std::string FormatFloat(float value) {
    return Format(value);
}

}  // namespace lapout
