#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lapout {

// A player's name as the room shows it to the others: at most 16 bytes of
// well-formed UTF-8 without control characters, so another machine can draw
// and log it as it is.
class PlayerName {
  public:
    static constexpr std::size_t kMaxBytes = 16;

    static bool IsValid(std::string_view name);
    // `name` made valid: malformed bytes and control characters dropped,
    // then cut to kMaxBytes at a character boundary.
    static std::string Fit(std::string_view name);
    // Well-formed UTF-8 (no overlong forms, surrogates or values past
    // U+10FFFF) without C0 controls or DEL; any length.
    static bool IsCleanText(std::string_view text);
};

}  // namespace lapout
