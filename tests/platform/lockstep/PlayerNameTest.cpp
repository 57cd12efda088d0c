#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/lockstep/PlayerName.h"
#include "platform/lockstep/RoomCodec.h"

namespace lapout {
namespace {

const std::string kMark = "\xEF\xBF\xBD";  // U+FFFD

// What a replay file or a JSON writer that replaces bad bytes makes of `text`.
std::string ThroughReplacingJson(const std::string& text) {
    const std::string dumped =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(dumped).get<std::string>();
}

struct CleanCase {
    const char* what;
    std::string raw;
    std::string clean;
};

// One name rule for every way in. Ill-formed stretches are replaced one for
// one as JSON writers replace them, so a name written to a trace or a replay
// reads back as the same name.
TEST(PlayerNameRule, CleaningRepairsDropsAndClipsByCharacters) {
    const CleanCase cases[] = {
        {"plain", "Ada", "Ada"},
        {"empty stays empty", "", ""},
        {"letters of any script", "Zoë 日本", "Zoë 日本"},
        {"stray bytes, one mark each", "\xFF\xFE" "Ada", kMark + kMark + "Ada"},
        {"a cut-off character, one mark", "\xE6\x97" "x", kMark + "x"},
        {"cut off at the end", "Ada\xF0\x9F\x98", "Ada" + kMark},
        {"overlong slash", "\xC0\xAF", kMark + kMark},
        {"a UTF-16 surrogate", "\xED\xA0\x80", kMark + kMark + kMark},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kMark + kMark + kMark + kMark},
        {"controls dropped", "a\tb\nc\x7F" "d\xC2\x85" "e", "abcde"},
        {"right-to-left override dropped", "\xE2\x80\xAE" "evil", "evil"},
        {"every direction control dropped",
         "\xD8\x9C" "a\xE2\x80\x8E" "b\xE2\x80\x8F" "c\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC"
         "\xE2\x80\xAD\xE2\x80\xAE" "d\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "abcd"},
        {"zero-width joiner kept (emoji need it)", "a\xE2\x80\x8D" "b", "a\xE2\x80\x8D" "b"},
        {"16 characters kept", "Seventeen letters", "Seventeen letter"},
        {"clipped by characters, not bytes", "走る走る走る走る走る走る走る走る走る",
         "走る走る走る走る走る走る走る走る"},
        {"dropped characters do not count", "\xE2\x80\xAE" "abcdefghijklmnop", "abcdefghijklmnop"},
        {"marks count as characters", std::string(20, '\xFF'), [] {
             std::string s;
             for (int i = 0; i < 16; ++i) s += kMark;
             return s;
         }()},
        {"a huge name", std::string(100000, 'x'), std::string(16, 'x')},
    };
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string clean = PlayerName::Clean(c.raw);
        EXPECT_EQ(clean, c.clean);
        EXPECT_TRUE(PlayerName::IsCleanText(clean));
        EXPECT_EQ(PlayerName::Clean(clean), clean) << "cleaning twice changes nothing";
        EXPECT_EQ(PlayerName::Clean(ThroughReplacingJson(c.raw)), clean)
            << "the name a replay stores is the name the race ran under";
        EXPECT_NO_THROW(nlohmann::json(clean).dump()) << "a trace writes it as it is";
    }
}

// The same agreement over arbitrary bytes, biased towards UTF-8's own.
TEST(PlayerNameRule, AnyBytesCleanAsTheirJsonReplacementDoes) {
    std::mt19937 random(28);
    const std::uint8_t kinds[] = {'a', 0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                  0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x8F, 0x90, 0xE2};
    for (int round = 0; round < 3000; ++round) {
        std::string raw;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            raw += static_cast<char>(random() % 2 ? kinds[random() % std::size(kinds)]
                                                  : random() % 256);
        const std::string clean = PlayerName::Clean(raw);
        ASSERT_TRUE(PlayerName::IsCleanText(clean)) << nlohmann::json(raw).dump(-1, ' ', true,
                                                          nlohmann::json::error_handler_t::replace);
        ASSERT_EQ(PlayerName::Clean(ThroughReplacingJson(raw)), clean);
    }
}

// A room carries 16 bytes of a name: what it sends is a prefix of the name
// the player sees, and what it refuses includes direction controls.
TEST(PlayerNameRule, RoomsCarryCleanNamesAndRefuseDirectionControls) {
    EXPECT_EQ(PlayerName::Fit("Ünïcödé Ünïcödé "), "Ünïcödé Ün");
    EXPECT_EQ(PlayerName::Fit("\xE2\x80\xAE" "evil"), "evil");
    for (const std::string name : {"\xE2\x80\xAE" "evil", "a\xE2\x81\xA6" "b", "\xD8\x9C"}) {
        EXPECT_FALSE(PlayerName::IsValid(name));
        EXPECT_THROW(RoomCodec::EncodeClient(CreateRoom{2, 0, name}), std::invalid_argument);
    }
}

}  // namespace
}  // namespace lapout
