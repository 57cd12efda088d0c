#include "desktop/TextFit.h"

#include <imgui.h>

#include "platform/ui/Utf8.h"

namespace lapout {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

float Width(ImFont& font, float pixels, const std::string& text) {
    return font.CalcTextSizeA(pixels, 1.0e9f, 0.0f, text.c_str()).x;
}

}  // namespace

std::string TextFit::Shorten(const std::string& text, ImFont& font, float pixels, float width) {
    if (Width(font, pixels, text) <= width) return text;
    // Names are short: dropping one character at a time costs nothing worth a search.
    for (std::size_t keep = Utf8::Length(text); keep-- > 0;) {
        std::string candidate = text.substr(0, Utf8::PrefixBytes(text, keep)) + kEllipsis;
        if (Width(font, pixels, candidate) <= width) return candidate;
    }
    return kEllipsis;
}

}  // namespace lapout
