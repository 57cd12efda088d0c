/*
 * Turns a preference value into prefixed text and back. The prefix carries the type, so Decode
 * picks its parser from the text alone and answers nothing when the prefix or the digits do not
 * fit.
 */
#include "platform/store/PreferenceText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/port/BitCast.h"

namespace lapout {

namespace {

constexpr std::string_view kInt = "int:";
constexpr std::string_view kFloat = "float:0x";
constexpr std::string_view kString = "string:";

// from_chars stops at the first character it cannot use, so reaching the end is checked too: "12x"
// fails, and so does 2147483648 for a 32-bit integer.
template <class T>
bool ParseWhole(std::string_view text, T& out, int base) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string PreferenceText::Encode(const PreferenceValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return std::string(kInt) + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // Eight digits and the terminator; 1.0f gives "3f800000".
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(BitCast<std::uint32_t>(*f)));
        return std::string(kFloat) + hex;
    }
    return std::string(kString) + std::get<std::string>(value);
}

std::optional<PreferenceValue> PreferenceText::Decode(std::string_view text) {
    // Whatever follows the prefix is content, so "string:int:5" is the text "int:5".
    if (text.starts_with(kString)) return std::string(text.substr(kString.size()));
    if (text.starts_with(kInt)) {
        std::int32_t i = 0;
        if (!ParseWhole(text.substr(kInt.size()), i, 10)) return std::nullopt;
        return i;
    }
    if (text.starts_with(kFloat)) {
        const std::string_view digits = text.substr(kFloat.size());
        std::uint32_t bits = 0;
        if (digits.size() != 8 || !ParseWhole(digits, bits, 16)) return std::nullopt;
        return BitCast<float>(bits);
    }
    return std::nullopt;
}

}  // namespace lapout
