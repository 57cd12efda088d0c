#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace lapout {

// Emscripten's libc++ declares from_chars for floating point as deleted;
// detect a usable one rather than naming a platform.
template <class T>
concept HasFloatFromChars = requires(const char* p, T& v) {
    std::from_chars(p, p, v);
};

// Reads all of `text` as a decimal float or double, the way from_chars does
// wherever the host has it: false when the text is empty, has anything after
// the number, or is out of range. A template, so that the branch the host
// lacks is never compiled.
template <class T>
requires std::is_same_v<T, float> || std::is_same_v<T, double>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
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
        T value{};
        if constexpr (std::is_same_v<T, float>) {
            value = std::strtof(copy.c_str(), &end);
        } else {
            value = std::strtod(copy.c_str(), &end);
        }
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
        out = value;
        return true;
    }
}

}  // namespace lapout
