/*
 * Checks, cleans up and builds room codes: Normalize leaves the verdict to IsValid once its
 * clean-up is done, while FromBits needs no check, as a 5-bit index cannot leave the 32 symbols.
 */
#include "platform/lockstep/RoomCode.h"

#include <cstdint>

namespace lapout {

bool RoomCode::IsValid(std::string_view code) {
    if (code.size() != kLength) return false;
    for (char c : code)
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

std::optional<std::string> RoomCode::Normalize(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        code.push_back(c);
    }
    if (!IsValid(code)) return std::nullopt;
    return code;
}

std::string RoomCode::FromBits(std::uint64_t bits) {
    std::string code;
    // Bits from 30 up are ignored: 33 gives "332222".
    for (std::size_t i = 0; i < kLength; ++i) code.push_back(kAlphabet[(bits >> (5 * i)) & 31u]);
    return code;
}

}  // namespace lapout
