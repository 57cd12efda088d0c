/*
 * Finds character boundaries by skipping continuation bytes, without checking that the text is
 * well formed.
 */
#include "platform/ui/Utf8.h"

namespace lapout {

namespace {

// Continuation bytes look like 10xxxxxx.
bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

}  // namespace

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) {
        if (!Continues(byte)) ++count;
    }
    return count;
}

std::size_t Utf8::PrefixBytes(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continues(text[i])) continue;
        // This byte starts the first character past the limit: "aé" cut to 1 character gives 1
        // byte, to 2 gives all 3.
        if (seen == characters) return i;
        ++seen;
    }
    return text.size();
}

}  // namespace lapout
