#pragma once

#include <cstddef>
#include <string_view>

namespace lapout {

// Counting and cutting UTF-8 text by characters (code points) rather than
// bytes, so that a limit or a shortened name never ends inside a character.
class Utf8 {
  public:
    static std::size_t Length(std::string_view text);
    // Bytes taken by the first `characters` characters (all of `text` when it has fewer).
    static std::size_t PrefixBytes(std::string_view text, std::size_t characters);
};

}  // namespace lapout
