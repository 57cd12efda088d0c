#include "platform/port/ParseDouble.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lapout {

namespace {

// Emscripten's libc++ declares from_chars for doubles as deleted; detect a
// usable one rather than naming a platform.
template <class T>
concept HasFloatFromChars = requires(const char* p, T& v) {
    std::from_chars(p, p, v);
};

template <class T>
bool Parse(std::string_view text, T& out) {
    if constexpr (HasFloatFromChars<T>) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    } else {
        // strtod honours the locale's decimal point; the game never calls
        // setlocale, so this is the "C" locale. It also accepts leading
        // space, a '+' and hexadecimal, which from_chars refuses: so do we.
        if (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
            text.find_first_of("xX") != std::string_view::npos)
            return false;
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
        out = value;
        return true;
    }
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    return Parse(text, out);
}

}  // namespace lapout
