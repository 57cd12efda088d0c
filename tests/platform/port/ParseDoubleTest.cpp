// Command-line numbers read the same on every host, whichever parser the
// host's library offers.
#include <gtest/gtest.h>

#include "platform/port/ParseDouble.h"

namespace lapout {
namespace {

TEST(ParseDouble, AcceptsWholeDecimalNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"60", true, 60.0}, {"0.5", true, 0.5}, {"-2.25", true, -2.25}, {"1e3", true, 1000.0},
        {".5", true, 0.5},  {"", false, 0},     {" 1", false, 0},       {"1 ", false, 0},
        {"+1", false, 0},   {"1x", false, 0},   {"0x10", false, 0},     {"1e999", false, 0},
        {"abc", false, 0},  {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        double out = -99.0;
        EXPECT_EQ(ParseDouble(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace lapout
