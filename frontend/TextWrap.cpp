#include "frontend/TextWrap.h"

#include "platform/ui/Utf8.h"

namespace lapout {

namespace {

// DejaVu Sans's advance widths in ems, space (32) to tilde (126).
constexpr float kAdvance[95] = {
    0.318f, 0.401f, 0.460f, 0.838f, 0.636f, 0.950f, 0.780f, 0.275f, 0.390f, 0.390f, 0.500f, 0.838f,
    0.318f, 0.361f, 0.318f, 0.337f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f,
    0.636f, 0.636f, 0.337f, 0.337f, 0.838f, 0.838f, 0.838f, 0.531f, 1.000f, 0.684f, 0.686f, 0.698f,
    0.770f, 0.632f, 0.575f, 0.775f, 0.752f, 0.295f, 0.295f, 0.656f, 0.557f, 0.863f, 0.748f, 0.787f,
    0.603f, 0.787f, 0.695f, 0.635f, 0.611f, 0.732f, 0.684f, 0.989f, 0.685f, 0.611f, 0.685f, 0.390f,
    0.337f, 0.390f, 0.838f, 0.500f, 0.500f, 0.613f, 0.635f, 0.550f, 0.635f, 0.615f, 0.352f, 0.635f,
    0.634f, 0.278f, 0.278f, 0.579f, 0.278f, 0.974f, 0.634f, 0.612f, 0.635f, 0.635f, 0.411f, 0.521f,
    0.392f, 0.634f, 0.592f, 0.818f, 0.592f, 0.592f, 0.525f, 0.636f, 0.337f, 0.636f, 0.838f,
};
// Browsers place glyphs at their advances less the kerning between them,
// which the sum of advances already covers; a little more for rounding.
constexpr float kSlack = 1.02f;

// The bytes of the character starting at `at`.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
    return Utf8::PrefixBytes(text.substr(at), 1);
}

// Breaks one paragraph (no line breaks in it) onto `out`.
void WrapParagraph(std::string_view text, float width, float pixels, const TextWidth& measure,
                   std::vector<std::string>& out) {
    std::string line;
    auto fits = [&](std::string_view candidate) { return measure(candidate, pixels) <= width; };
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty()) {
            const std::string joined = line + ' ' + std::string(word);
            if (fits(joined)) {
                line = joined;
                continue;
            }
            out.push_back(line);
            line.clear();
        }
        // A word starts the line; too wide alone, it breaks between
        // characters, and its last piece starts the next line.
        while (CharacterBytes(word, 0) < word.size() && !fits(word)) {
            std::size_t take = CharacterBytes(word, 0);
            while (take < word.size()) {
                const std::size_t next = take + CharacterBytes(word, take);
                if (!fits(word.substr(0, next))) break;
                take = next;
            }
            out.emplace_back(word.substr(0, take));
            word.remove_prefix(take);
        }
        line = std::string(word);
    }
    out.push_back(line);
}

}  // namespace

float TextWrap::Estimate(std::string_view text, float pixels) {
    float ems = 0.0f;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        ems += c >= 32 && c < 127 ? kAdvance[c - 32] : 1.0f;
    }
    return ems * pixels * kSlack;
}

std::vector<std::string> TextWrap::Lines(std::string_view text, float width, float pixels,
                                         const TextWidth& measure) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        WrapParagraph(text.substr(at, end - at), width, pixels, measure, lines);
        at = end + 1;
    }
    return lines;
}

}  // namespace lapout
