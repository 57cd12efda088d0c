#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace lapout {

// The one rule for a player's name, wherever a name comes in: typed into a
// field, read from the saved store, read from a replay or sent to a room. A
// name is well-formed UTF-8 without control characters or bidirectional
// formatting characters (which would let one name turn another's text
// around), so every machine and every trace can draw and log it as it is,
// and it is the same text on every path it takes.
class PlayerName {
  public:
    // The name field's limit, counted in characters (code points).
    static constexpr std::size_t kMaxCharacters = 16;
    // What a room message carries of a name, in bytes.
    static constexpr std::size_t kMaxBytes = 16;
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    // `text` made a name: every ill-formed stretch of UTF-8 (the longest run
    // that starts a character and cannot be finished, or a single stray byte)
    // becomes one U+FFFD, as a JSON writer replacing them writes it; controls
    // and bidirectional formatting characters are dropped; then the first
    // `maxCharacters` characters are kept. Cleaning a clean name changes nothing.
    static std::string Clean(std::string_view text, std::size_t maxCharacters = kMaxCharacters);
    // Clean, then cut to kMaxBytes at a character boundary: the name a room carries.
    static std::string Fit(std::string_view name);
    // What a room accepts: at most kMaxBytes of clean text.
    static bool IsValid(std::string_view name);
    // Well-formed UTF-8 (no overlong forms, surrogates or values past
    // U+10FFFF) without controls (C0, DEL, C1) or bidirectional formatting
    // characters; any length.
    static bool IsCleanText(std::string_view text);
};

}  // namespace lapout
