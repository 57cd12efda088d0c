/*
 * Writes hand-filled replays as text, reads them back and compares, then damages the text and
 * checks that decoding refuses it with a message naming the fault. Sample() is a race of one
 * human, and OnlineSample() turns it into a race with three seats. The damage cases search the
 * encoded text for exact pieces such as "frames":3459, so the samples' values, the encoder's
 * spelling and those pieces have to change together. The last test checks the list of presses by
 * itself, without any text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/replay/ReplayCodec.h"

namespace lapout {
namespace {

Replay Sample() {
    Replay r;
    r.build = "lapout 0.1.0 abc";
    r.fps = 60.0;
    r.sceneIndex = 3;
    r.sceneFile = "scenes/level03.json";
    // Too large for a double to hold exactly, so reading it as an ordinary JSON number could lose
    // its low digits. The bad hash case below cuts one of its 16 hex digits.
    r.sceneHash = 0x8582c4dacd179732ull;
    r.start.seed = 18446744073709551615ull;  // the largest seed survives the text form
    r.start.draws = 1234;
    r.start.frame = 3326;
    r.start.time = 55.41666793823242f;
    r.start.next = 55.43333333333334;
    // The order matters to the tests: they drop the NaN with pop_back(), so it must stay last, and
    // they read Progress at index 1.
    r.start.preferences = {{"Current Level", std::int32_t{4}},
                           {"Progress", 0.1f + 0.2f},
                           {"PlayerName", std::string("Zoë")},
                           {"Odd", std::numeric_limits<float>::quiet_NaN()}};
    r.start.adFacade = true;
    r.start.adsInitialised = true;
    AdServiceState ads;
    ads.now = 55.4f;
    ads.initialised = true;
    ads.personalised = true;
    ads.interstitial = {false, true, 57.4f, 3};
    ads.rewarded = {true, false, 2.0f, 0};
    ads.banner = {true, true, true, 3.68f, BannerPosition::Top, BannerSize::Standard, "LocalNetB"};
    ads.bannersServed = 2;
    ads.bannerLoads = 2;
    ads.pacing = {{1, 52.1f}, {0, 0.25f}};
    ads.waiting = AdServiceState::Ad{AdKind::Interstitial, "LocalNetA", 58.9f};
    // The unknown ad kind case replaces the first "kind":"rewarded" in the text and expects the
    // error to name onScreen, so no ad written before this one may be rewarded.
    ads.onScreen = AdServiceState::Ad{AdKind::Rewarded, "LocalNetB", 53.0f};
    ads.closed = {{{AdKind::Interstitial, "LocalNetA", 50.0f}, true}};
    r.start.ads = ads;
    r.frames = 3459;
    r.inputs.Press(12);
    r.inputs.Press(13);
    // A press on the very last frame is still valid, as frames is 3459 too; the damage cases show
    // 3460 being refused.
    r.inputs.Press(3459);
    r.finished = true;
    r.result = {"Zoë", true, 55.61666488647461};
    return r;
}

TEST(ReplayCodec, ARaceSurvivesTheTextFormExactly) {
    const Replay original = Sample();
    Replay decoded;
    std::string error;
    ASSERT_TRUE(ReplayCodec::Decode(ReplayCodec::Encode(original), "r.lapreplay", decoded, error))
        << error;
    // NaN never equals itself: compare it apart, the rest as a whole.
    ASSERT_TRUE(std::isnan(std::get<float>(decoded.start.preferences.back().value)));
    Replay expected = original;
    expected.start.preferences.pop_back();
    decoded.start.preferences.pop_back();
    EXPECT_EQ(decoded, expected);
    // Compared exactly and not within a tolerance: the sum is rounded to float, and the text must
    // carry enough digits to give the same float back.
    EXPECT_EQ(std::get<float>(decoded.start.preferences[1].value), 0.1f + 0.2f);
}

TEST(ReplayCodec, AFileWithoutTheAdServiceStateStillReads) {
    // As older builds wrote it, and as a run whose ad service had not started.
    Replay original = Sample();
    original.start.preferences.pop_back();  // the NaN, which never equals itself
    original.start.ads.reset();
    const std::string text = ReplayCodec::Encode(original);
    // A state that is not set leaves no key at all in the text, and reading that text must leave
    // it unset again, as the comparison of the whole replay shows.
    EXPECT_EQ(text.find("\"ads\""), std::string::npos);
    Replay decoded;
    std::string error;
    ASSERT_TRUE(ReplayCodec::Decode(text, "old.lapreplay", decoded, error)) << error;
    EXPECT_EQ(decoded, original);
}

Replay OnlineSample() {
    Replay r = Sample();
    // Presses belong to the seats in this form, so the replay's own list is emptied. FromSorted
    // needs its frames in ascending order.
    r.inputs.Clear();
    r.seats = {{"Zoë", FrameInputs::FromSorted({12, 40})},
               {"Bob", FrameInputs::FromSorted({})},
               {"Cy", FrameInputs::FromSorted({3459})}};
    // An index into seats, counted from 0, so this is Cy, the last of the three.
    r.localSlot = 2;
    return r;
}

TEST(ReplayCodec, AnOnlineRaceKeepsEveryPlayersPressesAndARaceAloneStaysVersionOne) {
    const Replay online = OnlineSample();
    const std::string text = ReplayCodec::Encode(online);
    // The seats alone decide the version: both samples are otherwise built from the same values.
    EXPECT_NE(text.find("\"version\":2"), std::string::npos);
    Replay decoded;
    std::string error;
    ASSERT_TRUE(ReplayCodec::Decode(text, "r.lapreplay", decoded, error)) << error;
    EXPECT_EQ(decoded.seats, online.seats);
    EXPECT_EQ(decoded.localSlot, 2);
    // A race of one human is written as before, so older builds read it.
    const std::string alone = ReplayCodec::Encode(Sample());
    EXPECT_NE(alone.find("\"version\":1"), std::string::npos);
    EXPECT_EQ(alone.find("seats"), std::string::npos);
}

TEST(ReplayCodec, DamagedOnlineRacesAreRefusedSayingWhat) {
    const std::string good = ReplayCodec::Encode(OnlineSample());
    // Damages the first match only. If the piece is not found, the check reports it and replace()
    // throws for the position npos, so undamaged text never goes on as a case.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The numbers sit just outside the limits. Three seats allow slots 0 to 2, so 3 is refused;
    // four empty seats put before the three make 7, one more than the 6 allowed; in [40,12] the
    // entry at index 1 is smaller than the one before it.
    const std::pair<std::string, const char*> cases[] = {
        {with("\"localSlot\":2", "\"localSlot\":3"),
         "localSlot must be a whole number from 0 to 2"},
        {with("\"seats\":", "\"sets\":"), "seats is missing"},
        {with("[12,40]", "[40,12]"), "seats[0].inputs[1] must come after"},
        {with("\"seats\":[", "\"seats\":[{},{},{},{},"), "seats must be a list of 2 to 6"},
        {with("\"name\":\"Bob\"", "\"name\":7"), "seats[1].name must be text"},
    };
    for (const auto& [text, says] : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplayCodec::Decode(text, "bad.lapreplay", out, error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

TEST(ReplayCodec, DamagedFilesAreRefusedWithTheFileNamed) {
    const std::string good = ReplayCodec::Encode(Sample());
    // Works as in the test above, on the text of a race of one human.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Several cases miss a limit by one: a press at 3460 in a race of 3459 frames, 216001 frames
    // where 60 x 60 x 60 = 216000 is the most, and a text of kMaxBytes + 1 characters. The int
    // preference 4294967296 is 2 to the power 32, beyond any 32-bit integer. The case for a time
    // that is not finite puts a text under "now" and leaves the old number under the key "was".
    const Case cases[] = {
        {"empty", "", "not complete JSON"},
        {"cut off", good.substr(0, good.size() / 2), "not complete JSON"},
        {"cut off before the last brace", good.substr(0, good.rfind('}')), "not complete JSON"},
        {"another file", "{\"objects\": []}", "not a Lapout replay"},
        {"a newer format", with("\"version\":1", "\"version\":3"), "format version 3"},
        {"no version", with("\"version\":1", "\"versio\":1"), "version must be"},
        {"presses out of order", with("[12,13,3459]", "[13,12]"), "inputs[1] must come after"},
        {"a press after the end", with("[12,13,3459]", "[12,3460]"),
         "inputs[1] must be a frame from 1"},
        {"a press at frame 0", with("[12,13,3459]", "[0]"), "inputs[0]"},
        {"a negative frame count", with("\"frames\":3459", "\"frames\":-1"), "frames must be"},
        // An hour of race at 60 frames per second is the most there can be.
        {"more frames than a race can last", with("\"frames\":3459", "\"frames\":216001"),
         "frames must be a whole number from 0 to 216000"},
        {"billions of frames", with("\"frames\":3459", "\"frames\":300000000"), "frames must be"},
        // Skipping that many random draws would take days.
        {"draws beyond any run", with("\"draws\":1234", "\"draws\":70368744177664"),
         "start.draws must be a whole number from 0 to 268435456"},
        {"a bad hash", with("8582c4dacd179732", "8582c4dacd17973"), "scene.hash"},
        {"a missing seed", with("\"seed\":", "\"sed\":"), "start.seed is missing"},
        {"an int preference out of range", with("\"value\":4", "\"value\":4294967296"),
         "32-bit integer"},
        {"an unknown preference type", with("\"type\":\"int\"", "\"type\":\"bool\""),
         "int, float or string"},
        {"a frame rate of 0", with("\"fps\":60.0", "\"fps\":0"), "fps must be"},
        {"an unknown ad kind", with("\"kind\":\"rewarded\"", "\"kind\":\"popup\""),
         "start.ads.onScreen.kind must be interstitial or rewarded"},
        {"an ad time that is not finite", with("\"now\":", "\"now\":\"inf\",\"was\":"),
         "start.ads.now must be a finite number"},
        {"a banner position", with("\"position\":\"top\"", "\"position\":\"left\""),
         "start.ads.banner.position must be top or bottom"},
        {"deep nesting", std::string(100000, '['), "nested too deeply"},
        {"too large", std::string(ReplayCodec::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay out = Sample();
        const Replay before = out;
        std::string error;
        EXPECT_FALSE(ReplayCodec::Decode(c.text, "bad.lapreplay", out, error));
        // Finding the prefix at position 0 means that the message starts with the file's name.
        EXPECT_EQ(error.rfind("bad.lapreplay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Comparing the whole replays would fail even if nothing had changed, because Sample()
        // holds a NaN.
        EXPECT_EQ(out.frames, before.frames) << "a refused file leaves the caller's replay alone";
    }
}

// Frames count from 1, so 0 is refused. Pressing 5 twice succeeds but is stored once, 4 is refused
// because it comes before the last press, and 9 is added, which leaves 5 and 9.
TEST(FrameInputs, PressesKeepFrameOrderAndOnePerFrame) {
    FrameInputs inputs;
    EXPECT_FALSE(inputs.Press(0));
    EXPECT_TRUE(inputs.Press(5));
    EXPECT_TRUE(inputs.Press(5));
    EXPECT_FALSE(inputs.Press(4));
    EXPECT_TRUE(inputs.Press(9));
    EXPECT_EQ(inputs.Frames(), (std::vector<std::uint64_t>{5, 9}));
    EXPECT_TRUE(inputs.PressedAt(9));
    EXPECT_FALSE(inputs.PressedAt(6));
}

}  // namespace
}  // namespace lapout
