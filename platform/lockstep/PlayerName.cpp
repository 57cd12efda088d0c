#include "platform/lockstep/PlayerName.h"

#include <cstdint>

namespace lapout {

namespace {

struct NameCharacter {
    std::size_t length = 1;  // bytes taken: the character's, or the ill-formed stretch's
    std::uint32_t value = 0;
    bool wellFormed = false;
};

// The character at the start of a non-empty `text`. The second byte's range
// depends on the first: that is what rules out overlong forms, surrogates
// and values past U+10FFFF. An ill-formed stretch ends before the first byte
// that cannot continue it, so that byte is read again as a start.
NameCharacter FirstCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {1, lead, true};
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, 0, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) return {i, 0, false};
        value = (value << 6) | (byte(i) & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {length, value, true};
}

bool IsControl(std::uint32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The characters that steer the direction text is laid out in: embeddings,
// overrides, isolates and the invisible direction marks.
bool IsBidiControl(std::uint32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool BelongsInAName(const NameCharacter& c) {
    return c.wellFormed && !IsControl(c.value) && !IsBidiControl(c.value);
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string PlayerName::Clean(std::string_view text, std::size_t maxCharacters) {
    std::string clean;
    std::size_t characters = 0;
    while (!text.empty() && characters < maxCharacters) {
        const NameCharacter c = FirstCharacter(text);
        if (!c.wellFormed) {
            clean.append(kReplacementCharacter);
            ++characters;
        } else if (BelongsInAName(c)) {
            clean.append(text.substr(0, c.length));
            ++characters;
        }
        text.remove_prefix(c.length);
    }
    return clean;
}

std::string PlayerName::Fit(std::string_view name) {
    std::string fitted = Clean(name);
    std::size_t end = 0;
    while (end < fitted.size()) {
        const std::size_t length = FirstCharacter(std::string_view(fitted).substr(end)).length;
        if (end + length > kMaxBytes) break;
        end += length;
    }
    fitted.resize(end);
    return fitted;
}

bool PlayerName::IsCleanText(std::string_view text) {
    while (!text.empty()) {
        const NameCharacter c = FirstCharacter(text);
        if (!BelongsInAName(c)) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

bool PlayerName::IsValid(std::string_view name) {
    return name.size() <= kMaxBytes && IsCleanText(name);
}

}  // namespace lapout
