/*
 * Checks that room messages become packets and come back unchanged, and that malformed packets are
 * refused with an error pointing at the cause. The first two tests go through the encoder: one
 * compares decoded messages with the originals, the other fixes the byte layout. The refusal tests
 * build packets by hand from Header and With, list them as Damage rows and pass the list with a
 * decode function to ExpectRefused. The remaining tests cover the encoder's own refusals, typed
 * room codes and the fitting of player names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lockstep/PlayerName.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/lockstep/RoomCodec.h"

namespace lapout {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RoomCodec, EveryMessageSurvivesTheWireExactly) {
    // Several values sit on a limit: scene -1, a name of exactly 16 bytes, the highest frame, a
    // mask with all 64 bits set. In a SlotInputs mask bit 0 is the message's own frame and bit n
    // lies n frames earlier, so frame 3 with 0b101 means frames 3 and 1.
    const std::vector<ClientMessage> client = {
        CreateRoom{6, -1, "Zoë"},
        JoinRoom{"K7M2PQ", "sixteen bytes..."},
        SlotInputs{5, RoomCodec::kMaxFrame, ~std::uint64_t{0}},
        SlotInputs{0, 3, 0b101},  // presses only at frames 1 and 3
        StateHash{2, 600, 0xFEDCBA9876543210ull},
        StartRace{},
    };
    for (const ClientMessage& message : client) {
        // Declared inside the loop, so nothing left from one message can make the next one compare
        // equal. A failed decode ends the test before the comparison.
        ClientMessage back;
        std::string error;
        ASSERT_TRUE(RoomCodec::DecodeClient(RoomCodec::EncodeClient(message), back, error))
            << error;
        EXPECT_EQ(back, message);
    }
    // PlayerLeft's mask counts back from the frame before the one given: with 65, bit 0 is frame
    // 64 and bit 63 is frame 1, the earliest that may hold a press. An InputLog runs forward, low
    // bit first, so nine frames need two bytes and the 0x01 in the second byte is the ninth frame.
    const std::vector<ServerMessage> server = {
        RoomJoined{"ZZZZZZ", 6, 9, {"a", "", "日本語の名"}, 2, true},
        Refused{"room K7M2PQ is full"},
        RaceStart{"234567", 4, ~std::uint64_t{0}, 2, 1, {"left", "right"}, 30, 0},
        RaceStart{"234567", 4, 5, 2, 0, {"a", "b"}, 4, RoomCodec::kMaxFrame},
        SlotInputs{1, 17, 0x8001},
        DelayChange{1234, 9},
        PlayerLeft{3, 1},
        PlayerLeft{2, 65, 0x8000000000000001},
        PlayerBack{5, 1900},
        InputLog{0, 1, 9, {0x81, 0x01}},
        InputLog{5, 1537, InputLog::kMaxFrames, Bytes(InputLog::kMaxFrames / 8, 0xFF)},
        OutOfStep{60, 0b100, false},
        OutOfStep{RoomCodec::kMaxFrame, 0b111111, true},
    };
    for (const ServerMessage& message : server) {
        ServerMessage back;
        std::string error;
        ASSERT_TRUE(RoomCodec::DecodeServer(RoomCodec::EncodeServer(message), back, error))
            << error;
        EXPECT_EQ(back, message);
    }
}

TEST(RoomCodec, FieldsAreLittleEndianAfterTheHeader) {
    // A round trip would also pass if both directions used the wrong byte order, so this compares
    // raw bytes. The mask has only 15 hex digits: its top byte is 0x0C, which goes out last, and
    // its low byte 0xB0 goes out first.
    const Bytes bytes =
        RoomCodec::EncodeClient(SlotInputs{2, 0x0102030405, 0xC0000000000A0B0ull});
    // Four header bytes, one for the slot, eight for the frame and eight for the mask make 21.
    const Bytes expected = {'L',  'P',  RoomCodec::kVersion, 3, 2, 0x05, 0x04, 0x03, 0x02, 0x01,
                            0,    0,    0,    0xB0, 0xA0, 0,    0,    0,    0,    0,    0x0C};
    EXPECT_EQ(bytes, expected);
}

// A valid packet with one change, and what the refusal must mention.
struct Damage {
    const char* what;
    Bytes packet;
    // A part of the error text, searched for anywhere in it; the wording around it is free to
    // change.
    const char* mentions;
};

// Message must be named by the caller, since neither argument gives it away. The checks are
// EXPECTs, so one failing row does not hide the rows after it.
template <class Message, class Decode>
void ExpectRefused(const std::vector<Damage>& cases, Decode decode) {
    for (const Damage& c : cases) {
        Message out;
        std::string error;
        EXPECT_FALSE(decode(c.packet, out, error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

// The four bytes that open a packet. The tables write types as plain numbers, for instance 1
// CreateRoom, 2 JoinRoom, 3 SlotInputs, 5 RoomJoined, 7 RaceStart, 9 PlayerLeft and 12 InputLog.
Bytes Header(std::uint8_t type) {
    return {'L', 'P', RoomCodec::kVersion, type};
}
// Takes the first part by value, so shared starting packets such as create and lobby stay
// unchanged from row to row.
Bytes With(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Frame number 3 as it stands in a packet: eight bytes, lowest first.
const Bytes kFrame3 = {3, 0, 0, 0, 0, 0, 0, 0};

TEST(RoomCodec, MalformedClientPacketsAreRefusedNamingTheField) {
    const Bytes create = RoomCodec::EncodeClient(CreateRoom{2, 1, "ann"});
    Bytes badMagic = create;
    badMagic[1] = 'Q';
    // The row that uses this expects the text "3, this build speaks 4", so raising kVersion means
    // changing that text too.
    Bytes older = create;
    older[2] = RoomCodec::kVersion - 1;
    // The length byte says 17 and 17 letters do follow, so the refusal comes from the limit of 16
    // and not from a packet that ends early.
    Bytes longName = With(Header(1), {2, 1, 0, 0, 0, 17});
    longName.resize(longName.size() + 17, 'x');
    // Rows with raw bytes follow the field order. Scene bytes FE FF FF FF are -2, and a 2 in the
    // sixth frame byte is 2^41. Frame 3 with mask 0x08 puts a press at frame 0. In the previous
    // join layout the player count 2 is now read as a name length, which takes two of the five
    // zeros and leaves 3 bytes over.
    const std::vector<Damage> cases = {
        {"empty", {}, "header.magic"},
        {"not ours", badMagic, "not a Lapout packet"},
        {"the previous version", older, "protocol version 3, this build speaks 4"},
        {"unknown type", Header(42), "42 is no client message"},
        {"a server's message", Header(7), "7 is no client message"},
        {"cut short", Bytes(create.begin(), create.end() - 1), "CreateRoom.name"},
        {"trailing bytes", With(create, {0}), "1 bytes after the last field"},
        {"too many players", With(Header(1), {7, 0, 0, 0, 0, 0}), "7 players, not 2 to 6"},
        {"one player", With(Header(1), {1, 0, 0, 0, 0, 0}), "1 players"},
        {"scene below -1", With(Header(1), {2, 0xFE, 0xFF, 0xFF, 0xFF, 0}), "sceneIndex"},
        {"name of 17 bytes", longName, "CreateRoom.name: 17 bytes"},
        {"name cut inside a character", With(Header(1), {2, 0, 0, 0, 0, 2, 'a', 0xC3}), "UTF-8"},
        {"overlong slash", With(Header(1), {2, 0, 0, 0, 0, 2, 0xC0, 0xAF}), "UTF-8"},
        {"control character", With(Header(1), {2, 0, 0, 0, 0, 2, 'a', '\n'}), "control"},
        {"lower-case code", With(Header(2), {6, 'k', '7', 'm', '2', 'p', 'q', 0}), "room code"},
        {"code with a zero", With(Header(2), {6, 'K', '7', 'M', '2', 'P', '0', 0}), "room code"},
        {"short code", With(Header(2), {3, 'K', '7', 'M', 0}), "room code"},
        // A version-2 JoinRoom carried players and a scene: read now, it
        // has bytes left over instead of being taken for something else.
        {"a join of the previous layout", With(Header(2), {6, 'K', '7', 'M', '2', 'P', 'Q', 2, 0,
                                                            0, 0, 0, 0}),
         "JoinRoom: 3 bytes after the last field"},
        {"slot 6", With(With(Header(3), {6}), With(kFrame3, {0, 0, 0, 0, 0, 0, 0, 0})), "slot 6"},
        {"frame past 2^40",
         With(Header(3), {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "2^40"},
        {"press before frame 1",
         With(With(Header(3), {0}), With(kFrame3, {0x08, 0, 0, 0, 0, 0, 0, 0})), "at or below 0"},
        {"a version-2 window of 16 frames",
         With(With(Header(3), {0}), With(kFrame3, {0, 0})), "SlotInputs.pressMask"},
        {"oversized", Bytes(RoomCodec::kMaxPacketBytes + 1, 0), "at most 256"},
        {"a start with a field", With(Header(10), {0}), "StartRace: 1 bytes after the last field"},
    };
    ExpectRefused<ClientMessage>(cases, RoomCodec::DecodeClient);
}

TEST(RoomCodec, MalformedServerPacketsAreRefusedNamingTheField) {
    // The name count is separate from the player count so that a row can make them disagree.
    const auto raceStart = [](std::uint8_t players, std::uint8_t slot, std::uint8_t names,
                              std::uint32_t delay) {
        Bytes b = With(Header(7), {6, 'K', '7', 'M', '2', 'P', 'Q', 0, 0, 0, 0});
        b = With(b, {1, 0, 0, 0, 0, 0, 0, 0, players, slot, names});
        for (std::uint8_t i = 0; i < names; ++i) b = With(b, {1, 'n'});
        // Four bytes of delay, then eight of rejoinFrame. Only the low byte of the delay is
        // written, so the argument has to stay below 256.
        return With(b, {static_cast<std::uint8_t>(delay), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    };
    const Bytes start = raceStart(2, 0, 2, 4);
    // Stops after the scene. Each row that uses it adds the name count, the names, and then you
    // and racing as far as it needs them.
    const Bytes lobby = With(Header(5), {6, 'K', '7', 'M', '2', 'P', 'Q', 2, 1, 0, 0, 0});
    // Slot 0, first frame 1, then the count in two bytes, low byte first: 1537 becomes 1, 6.
    const auto inputLog = [](std::uint16_t count, const Bytes& presses) {
        return With(With(Header(12), {0, 1, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(count),
                                      static_cast<std::uint8_t>(count >> 8)}),
                    presses);
    };
    // The limits on lengths and counts apply before the content is read: a lone length byte of 201
    // is refused as too long, and a log of 1537 frames for its count although no presses follow.
    // In the nine-frame log, the 2 in the second byte marks a tenth frame. PlayerLeft from frame 3
    // with mask 4 points at frame 0, because bit 0 is frame 2.
    const std::vector<Damage> cases = {
        {"a client's message", Header(1), "1 is no server message"},
        {"slot not below players", raceStart(2, 2, 2, 4), "yourSlot"},
        {"a name short", raceStart(3, 0, 2, 4), "one name per player"},
        {"seven names", raceStart(2, 0, 7, 4), "7 names, at most 6"},
        {"no delay", raceStart(2, 0, 2, 0), "inputDelay: 0 frames"},
        {"delay of 31", raceStart(2, 0, 2, 31), "31 frames, not 1 to 30"},
        {"more names than players", With(lobby, {3, 0, 0, 0, 0, 0}), "more names than players"},
        {"you past the names", With(lobby, {1, 1, 'a', 1, 0}), "RoomJoined.you"},
        {"racing neither yes nor no", With(lobby, {1, 1, 'a', 0, 2}), "RoomJoined.racing: 2"},
        {"a lobby of the previous layout", With(lobby, {1, 1, 'a'}), "RoomJoined.you"},
        {"a start of the previous layout", Bytes(start.begin(), start.end() - 8),
         "RaceStart.rejoinFrame"},
        {"lobby scene below -1",
         With(Header(5), {6, 'K', '7', 'M', '2', 'P', 'Q', 2, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0}),
         "RoomJoined.sceneIndex"},
        {"left from frame 0", With(Header(9), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "frame 0"},
        {"a last press at frame 0",
         With(Header(9), {1, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}),
         "lastPresses: a press at a frame at or below 0"},
        {"left without its last presses", With(Header(9), {1, 3, 0, 0, 0, 0, 0, 0, 0}),
         "PlayerLeft.lastPresses"},
        {"reason of 201 bytes", With(Header(6), Bytes(1, 201)), "at most 200"},
        {"back from frame 0", With(Header(11), {1, 0, 0, 0, 0, 0, 0, 0, 0}), "PlayerBack.fromFrame"},
        {"back in slot 6", With(Header(11), {6, 9, 0, 0, 0, 0, 0, 0, 0}), "PlayerBack.slot"},
        {"a log of no frames", inputLog(0, {}), "InputLog.count: 0 frames"},
        {"a log longer than a packet", inputLog(1537, {}), "InputLog.count: 1537 frames"},
        {"a log a byte short", inputLog(9, {0}), "InputLog.presses"},
        {"a press past the log's end", inputLog(9, {0, 2}), "a press past the last frame"},
        {"out of step in slot 6", With(Header(13), {60, 0, 0, 0, 0, 0, 0, 0, 0x40, 0}),
         "OutOfStep.slots"},
        {"stopped neither yes nor no", With(Header(13), {60, 0, 0, 0, 0, 0, 0, 0, 1, 7}),
         "OutOfStep.stopped"},
        {"a hash from the server", With(Header(4), {0, 60, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
         "4 is no server message"},
    };
    ExpectRefused<ServerMessage>(cases, RoomCodec::DecodeServer);
}

TEST(RoomCodec, SendingWhatTheOtherSideWouldRefuseIsTheCallersFault) {
    // The encoder applies the same limits as the decoder but throws, as the message comes from the
    // program itself. This name is 17 bytes long.
    EXPECT_THROW(RoomCodec::EncodeClient(CreateRoom{2, 0, "seventeen bytes.."}),
                 std::invalid_argument);
    EXPECT_THROW(RoomCodec::EncodeClient(JoinRoom{"abc", "x"}), std::invalid_argument);
    // Slot 2 does not exist with two players; slots count from 0.
    EXPECT_THROW(RoomCodec::EncodeServer(RaceStart{"K7M2PQ", 0, 1, 2, 2, {"a", "b"}, 4}),
                 std::invalid_argument);
    // Nine frames need two bytes of presses, and only one is given.
    EXPECT_THROW(RoomCodec::EncodeServer(InputLog{0, 1, 9, {0xFF}}), std::invalid_argument);
    // Without names there is no entry that you could point to, so even 0 is refused.
    EXPECT_THROW(RoomCodec::EncodeServer(RoomJoined{"K7M2PQ", 2, 0, {}, 0, false}),
                 std::invalid_argument);
}

TEST(RoomCode, TypedCodesAreReadAsPlayersWriteThem) {
    EXPECT_EQ(RoomCode::Normalize("k7m-2pq"), "K7M2PQ");
    EXPECT_EQ(RoomCode::Normalize(" K7M 2PQ "), "K7M2PQ");
    EXPECT_EQ(RoomCode::Normalize("K7M2P0"), std::nullopt);  // 0 is not in the alphabet
    EXPECT_EQ(RoomCode::Normalize("K7M2PQR"), std::nullopt);
    // All bits clear and all bits set give the first and last symbols, always six of them.
    EXPECT_EQ(RoomCode::FromBits(0), "222222");
    EXPECT_EQ(RoomCode::FromBits(~std::uint64_t{0}), "ZZZZZZ");
    EXPECT_TRUE(RoomCode::IsValid(RoomCode::FromBits(0x123456789ull)));
}

TEST(PlayerName, FittingKeepsWholeCharactersAndDropsControls) {
    EXPECT_EQ(PlayerName::Fit("Zoë"), "Zoë");
    // The literal is split because a hex escape takes every hex digit that follows: joined, the c
    // would become part of the escape.
    EXPECT_EQ(PlayerName::Fit("a\tb\x7F"
                              "c"),
              "abc");
    // A byte that is not valid UTF-8 is replaced by U+FFFD, which takes three bytes, while control
    // characters are dropped.
    EXPECT_EQ(PlayerName::Fit("bad\xFF"
                              "byte"),
              "bad\xEF\xBF\xBD"
              "byte");
    // Six 3-byte characters: only five fit in 16 bytes.
    EXPECT_EQ(PlayerName::Fit("日本語日本語"), "日本語日本");
    EXPECT_TRUE(PlayerName::IsValid(PlayerName::Fit("a very long name indeed")));
    EXPECT_FALSE(PlayerName::IsCleanText("\xED\xA0\x80"));  // a UTF-16 surrogate
}

}  // namespace
}  // namespace lapout
