#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/replay/ReplayCodec.h"

namespace lapout {
namespace {

// A seat's name in a file is as untrusted as one typed: it is read under the
// name rule, so a hostile or damaged file cannot seat a runner under a name
// no room would carry (a window drawing 100,000 letters a frame, text that
// turns the roster around).
TEST(ReplaySeatName, SeatNamesAreReadUnderTheNameRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"Zoë", "Zoë"},
        {std::string(100000, 'x'), std::string(16, 'x')},
        {"\xE2\x80\xAE" "Bob", "Bob"},
        {"B\x07o\x1B" "b", "Bob"},
        {"Bob\xFF", "Bob\xEF\xBF\xBD"},  // the writer marks the bad byte
        {"走る走る走る走る走る走る走る走る走る", "走る走る走る走る走る走る走る走る"},
    };
    for (const auto& [written, read] : cases) {
        SCOPED_TRACE(read);
        Replay r;
        r.build = "lapout 0.1.0 abc";
        r.sceneIndex = 1;
        r.sceneFile = "scenes/level01.json";
        r.frames = 10;
        r.seats = {{"Ann", FrameInputs()}, {written, FrameInputs::FromSorted({3})}};
        r.localSlot = 0;
        Replay decoded;
        std::string error;
        ASSERT_TRUE(ReplayCodec::Decode(ReplayCodec::Encode(r), "r.lapreplay", decoded, error))
            << error;
        ASSERT_EQ(decoded.seats.size(), 2u);
        EXPECT_EQ(decoded.seats[0].name, "Ann");
        EXPECT_EQ(decoded.seats[1].name, read);
        EXPECT_EQ(decoded.seats[1].inputs, r.seats[1].inputs);
    }
}

}  // namespace
}  // namespace lapout
