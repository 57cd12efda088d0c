#include "platform/lockstep/PlayerName.h"

#include <cstdint>

namespace lapout {

namespace {

// The length of the well-formed, printable character at the start of
// `text`, or 0 when it is not one.
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    if (value >= 0x80 && value < 0xA0) return 0;  // C1 controls
    return length;
}

}  // namespace

bool PlayerName::IsCleanText(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

bool PlayerName::IsValid(std::string_view name) {
    return name.size() <= kMaxBytes && IsCleanText(name);
}

std::string PlayerName::Fit(std::string_view name) {
    std::string fitted;
    while (!name.empty()) {
        const std::size_t length = CharacterLength(name);
        if (length == 0) {
            name.remove_prefix(1);
            continue;
        }
        if (fitted.size() + length > kMaxBytes) break;
        fitted.append(name.substr(0, length));
        name.remove_prefix(length);
    }
    return fitted;
}

}  // namespace lapout
