#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lapout {

// A room's code: six characters a player can read out and type, from an
// alphabet without the look-alikes 0/O and 1/I. 32 symbols make each
// character 5 random bits, so a drawn code is uniform over about 10^9.
class RoomCode {
  public:
    static constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr std::size_t kLength = 6;

    static bool IsValid(std::string_view code);
    // What a player typed, as a code: spaces and dashes dropped, letters
    // upper-cased; nothing when it is not a code.
    static std::optional<std::string> Normalize(std::string_view typed);
    // The code whose characters are the low 5 bits of each of `bits`' first
    // kLength groups of 5 bits.
    static std::string FromBits(std::uint64_t bits);
};

}  // namespace lapout
