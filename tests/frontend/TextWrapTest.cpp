#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/TextWrap.h"

namespace lapout {
namespace {

// One unit a character (any byte that starts one), so that a case's lines
// can be read off its width.
float Monospace(std::string_view text, float pixels) {
    float n = 0.0f;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) n += 1.0f;
    }
    return n * pixels;
}

TEST(TextWrap, BreaksAtSpacesAndInsideAWordOnlyWhenItIsTooWideAlone) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"May we show you", 10, {"May we", "show you"}},
        // A word that fits a line of its own moves down whole.
        {"the personalised ads", 13, {"the", "personalised", "ads"}},
        {"ab personalised", 5, {"ab", "perso", "nalis", "ed"}},
        // Characters, not bytes: "é" is one.
        {"ééééé", 2, {"éé", "éé", "é"}},
        {"one\ntwo three", 20, {"one", "two three"}},
        // Too narrow for anything: still a character a line, nothing lost.
        {"ab", 0.5f, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextWrap::Lines(c.text, c.width, 1.0f, Monospace), c.lines);
    }
}

// The estimate is what the browser's lines are laid out against: a label
// sized for it must never be narrower than DejaVu Sans draws its words.
TEST(TextWrap, TheEstimateAllowsForTheWidestFontsLetters) {
    // DejaVu Sans at 100 px: "W" 98.9, "i" 27.8, a space 31.8.
    EXPECT_GE(TextWrap::Estimate("W", 100.0f), 98.9f);
    EXPECT_GE(TextWrap::Estimate("i i", 100.0f), 2 * 27.8f + 31.8f);
    EXPECT_LT(TextWrap::Estimate("i", 100.0f), TextWrap::Estimate("W", 100.0f));
    EXPECT_GE(TextWrap::Estimate("\xe2\x98\x85", 100.0f),
              100.0f);  // a star: beyond ASCII, a full em
}

}  // namespace
}  // namespace lapout
