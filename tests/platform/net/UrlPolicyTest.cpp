/*
 * Checks which addresses may be opened and what an attempt leaves behind in the log and the trace.
 * Every row of the address table goes through IsOpenableUrl and then through a RecordingUrlOpener,
 * and both must give the same verdict. A separate test covers SanitiseForLog, which supplies the
 * form of the address expected in the trace.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/RecordingUrlOpener.h"
#include "platform/net/UrlPolicy.h"

namespace lapout {
namespace {

struct UrlCase {
    const char* why;
    // A std::string and not a char pointer, because one row contains a NUL byte. Its length of 21
    // takes the 20 characters up to the last slash and the NUL; a pointer would end before the NUL
    // and look like a good address.
    std::string url;
    bool opens;
};

class UrlPolicyCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicyCases, OnlyPlainHttpsAddressesWithAHostAreOpened) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.why << ": " << SanitiseForLog(c.url);

    Log log;
    Trace trace;
    trace.SetRecording(true);
    RecordingUrlOpener opener(log);
    opener.SetTrace(&trace);
    EXPECT_EQ(opener.Open(c.url), c.opens);
    const auto traced = trace.EventsNamed("url_open");
    // Exactly one event is traced whether the address was opened or refused, and it carries the
    // sanitised text.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["opened"], c.opens);
    EXPECT_EQ(traced[0]["url"], SanitiseForLog(c.url));
    if (c.opens) {
        ASSERT_EQ(opener.Opened().size(), 1u);
        // The opener gets the address exactly as given; only the log and the trace use the
        // sanitised form.
        EXPECT_EQ(opener.Opened()[0], c.url);
        EXPECT_TRUE(log.Lines().empty());
    } else {
        EXPECT_TRUE(opener.Opened().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(line.rfind("Refused to open address: ", 0), 0u) << line;
        for (char ch : line) {
            // Where char is signed, bytes from 0x80 up would be negative and print as such.
            auto b = static_cast<unsigned char>(ch);
            EXPECT_TRUE(b >= 0x20 && b < 0x7f) << "log line carries byte " << int(b);
        }
    }
}

// Many refused rows have an accepted neighbour that marks the border: port 65535 opens and 65536
// does not, and an at sign is fine in the path but not before the host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlPolicyCases,
    ::testing::Values(UrlCase{"privacy page", "https://example.com/privacy?lang=en#top", true},
                      UrlCase{"host and port", "https://example.com:8443/", true},
                      UrlCase{"scheme case does not matter", "HTTPS://example.com", true},
                      UrlCase{"ipv6 host", "https://[2001:db8::1]/p", true},
                      UrlCase{"plain http", "http://example.com/privacy", false},
                      UrlCase{"local file", "file:///etc/passwd", false},
                      UrlCase{"script", "javascript:alert(1)", false},
                      UrlCase{"https without slashes", "https:example.com", false},
                      UrlCase{"option-like", "-https://example.com", false},
                      UrlCase{"option", "--help", false}, UrlCase{"empty", "", false},
                      UrlCase{"no host", "https://", false},
                      UrlCase{"only a path", "https:///etc/passwd", false},
                      UrlCase{"only credentials", "https://user@/x", false},
                      UrlCase{"port without digits", "https://example.com:/x", false},
                      UrlCase{"bad port", "https://example.com:80a/x", false},
                      UrlCase{"user-info hides the real host", "https://x\\@evil.example", false},
                      UrlCase{"user and password", "https://me:pw@example.com/", false},
                      UrlCase{"user-info before an ipv6 host", "https://a@[::1]/", false},
                      UrlCase{"port beyond 65535", "https://example.com:65536/", false},
                      UrlCase{"port of many digits", "https://example.com:99999999999/", false},
                      UrlCase{"port 0", "https://example.com:0/", false},
                      UrlCase{"highest port", "https://example.com:65535/", true},
                      UrlCase{"at sign in the path", "https://example.com/@me", true},
                      UrlCase{"newline", "https://example.com/\nFAKE LOG LINE", false},
                      UrlCase{"carriage return", "https://example.com/\r", false},
                      UrlCase{"escape sequence", "https://example.com/\x1b[31m", false},
                      UrlCase{"NUL byte", std::string("https://example.com/\0x", 21), false},
                      UrlCase{"DEL", "https://example.com/\x7f", false},
                      UrlCase{"space", "https://example.com/a b", false},
                      UrlCase{"tab", "https://example.com/\ta", false},
                      UrlCase{"non-ASCII", "https://exa\xc3\xa9mple.com/", false}),
    [](const ::testing::TestParamInfo<UrlCase>& param) {
        // GoogleTest wants unique names of letters and digits, which the descriptions with their
        // spaces are not. The index follows the table order, so a row inserted in the middle
        // renames those after it.
        return "Case" + std::to_string(param.index);
    });

TEST(SanitiseForLog, EscapesWhatCouldForgeOrCorruptALogLine) {
    // The backslash is escaped as well, as \x5c. Otherwise an address containing the four
    // characters \x0a would look the same in the log as one with a real newline.
    EXPECT_EQ(SanitiseForLog("a\nb\x1b\\c\xff"), "a\\x0ab\\x1b\\x5cc\\xff");
    EXPECT_EQ(SanitiseForLog("https://ok.example/"), "https://ok.example/");
    std::string longText(1000, 'a');
    // Long text is cut, so one address cannot flood the log.
    EXPECT_LT(SanitiseForLog(longText).size(), 300u);
}

}  // namespace
}  // namespace lapout
