/*
 * Turns room messages into packets and back, with the same Check run on either side. Encoding
 * visits the variant, throws if Check finds a fault, and otherwise writes a four-byte header and
 * then the fields. Decoding reads the header, picks the struct in a switch that differs for client
 * and server, fills a local and hands it over once the reader and Check are both satisfied.
 * Overloads on the message type tie the steps together, so a new message needs its own Check,
 * TypeOf, NameOf, Write and Read, and a decoder case.
 */
#include "platform/lockstep/RoomCodec.h"

#include <optional>
#include <stdexcept>

#include "platform/lockstep/PlayerName.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/lockstep/RoomLimits.h"
#include "platform/lockstep/WireReader.h"
#include "platform/lockstep/WireWriter.h"

namespace lapout {

namespace {

constexpr std::uint8_t kMagic0 = 'L';
constexpr std::uint8_t kMagic1 = 'P';

// The type byte of each message. SlotInputs and StateHash keep one number in
// both directions; a decoder accepts only its own direction's types.
enum class Type : std::uint8_t {
    // These values go on the wire as they are: renumbering one makes two builds read the same
    // packet as different messages, so a new type takes an unused number.
    kCreateRoom = 1,
    kJoinRoom = 2,
    kSlotInputs = 3,
    kStateHash = 4,
    kRoomJoined = 5,
    kRefused = 6,
    kRaceStart = 7,
    kDelayChange = 8,
    kPlayerLeft = 9,
    kStartRace = 10,
    kPlayerBack = 11,
    kInputLog = 12,
    kOutOfStep = 13,
};

// Each check returns what is wrong with a field, or nothing.
std::string CheckPlayers(const char* field, std::uint8_t players) {
    if (players >= RoomLimits::kMinPlayers && players <= RoomLimits::kMaxPlayers) return {};
    return std::string(field) + ": " + std::to_string(players) + " players, not " +
           std::to_string(RoomLimits::kMinPlayers) + " to " +
           std::to_string(RoomLimits::kMaxPlayers);
}
std::string CheckScene(const char* field, std::int32_t scene) {
    // -1 is the one negative index let through. No upper limit is applied, so passing does not
    // mean that the scene exists.
    return scene >= -1 ? std::string() : std::string(field) + ": scene index below -1";
}
std::string CheckName(const char* field, const std::string& name) {
    // Counts bytes, not letters: a name in a non-Latin script reaches the limit with fewer
    // characters.
    if (name.size() > PlayerName::kMaxBytes)
        return std::string(field) + ": " + std::to_string(name.size()) + " bytes, at most 16";
    if (!PlayerName::IsCleanText(name))
        return std::string(field) + ": not well-formed UTF-8 text without control characters";
    return {};
}
std::string CheckNames(const char* field, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string error = CheckName(field, name);
        if (!error.empty()) return error;
    }
    return {};
}
std::string CheckCode(const char* field, const std::string& code) {
    // Takes the code as it stands: "abc-234" is refused unless RoomCode::Normalize has made it
    // "ABC234" first.
    if (RoomCode::IsValid(code)) return {};
    return std::string(field) + ": not a room code (6 characters of " +
           std::string(RoomCode::kAlphabet) + ")";
}
std::string CheckSlot(const char* field, std::uint8_t slot) {
    // Measured against the largest room, not the current one: slot 4 passes even in a room of
    // three, since the messages checked here carry no player count.
    if (slot < RoomLimits::kMaxPlayers) return {};
    return std::string(field) + ": slot " + std::to_string(slot) + ", at most " +
           std::to_string(RoomLimits::kMaxPlayers - 1);
}
std::string CheckFrame(const char* field, std::uint64_t frame) {
    // Both 0 and 2^40 pass; messages for which frame 0 makes no sense refuse it themselves.
    return frame <= RoomCodec::kMaxFrame ? std::string()
                                         : std::string(field) + ": frame beyond 2^40";
}
std::string CheckDelay(const char* field, std::uint32_t delay) {
    if (delay >= RoomLimits::kMinInputDelay && delay <= RoomLimits::kMaxInputDelay) return {};
    return std::string(field) + ": " + std::to_string(delay) + " frames, not " +
           std::to_string(RoomLimits::kMinInputDelay) + " to " +
           std::to_string(RoomLimits::kMaxInputDelay);
}
// The order of the list decides which field is named. All its checks have run before First is
// entered, so a test that relies on another field being in range must come afterwards, behind
// error.empty(), as the shifts below do.
std::string First(std::initializer_list<std::string> errors) {
    for (const std::string& error : errors)
        if (!error.empty()) return error;
    return {};
}

std::string Check(const CreateRoom& m) {
    return First({CheckPlayers("CreateRoom.players", m.players),
                  CheckScene("CreateRoom.sceneIndex", m.sceneIndex),
                  CheckName("CreateRoom.name", m.name)});
}
std::string Check(const JoinRoom& m) {
    return First(
        {CheckCode("JoinRoom.roomCode", m.roomCode), CheckName("JoinRoom.name", m.name)});
}
std::string Check(const SlotInputs& m) {
    // Bit i of pressMask is frame throughFrame - i. With throughFrame 3, bits 0 to 2 are frames 3,
    // 2 and 1, so pressMask >> 3 must be 0; with throughFrame 0 the whole mask must be empty. From
    // 64 on every bit is a real frame, and the test is skipped because shifting a 64-bit value by
    // 64 is undefined.
    std::string error = First({CheckSlot("SlotInputs.slot", m.slot),
                               CheckFrame("SlotInputs.throughFrame", m.throughFrame)});
    // Frames at or below 0 do not exist: a press there is a sender's fault.
    if (error.empty() && m.throughFrame < RoomCodec::kInputFrames &&
        (m.pressMask >> m.throughFrame) != 0)
        error = "SlotInputs.pressMask: a press at a frame at or below 0";
    return error;
}
std::string Check(const StateHash& m) {
    return First({CheckSlot("StateHash.slot", m.slot), CheckFrame("StateHash.frame", m.frame)});
}
std::string Check(const StartRace&) {
    return {};
}
std::string Check(const PlayerBack& m) {
    std::string error = First(
        {CheckSlot("PlayerBack.slot", m.slot), CheckFrame("PlayerBack.fromFrame", m.fromFrame)});
    // CheckFrame lets 0 through, but frames count from 1.
    if (error.empty() && m.fromFrame == 0) error = "PlayerBack.fromFrame: frame 0";
    return error;
}
std::string Check(const InputLog& m) {
    // The order below matters: the count is known to be non-zero before the size is compared with
    // it, and the size is known to match before presses.back() is used, which is undefined on an
    // empty vector.
    std::string error = First(
        {CheckSlot("InputLog.slot", m.slot), CheckFrame("InputLog.firstFrame", m.firstFrame)});
    if (error.empty() && m.firstFrame == 0) error = "InputLog.firstFrame: frame 0";
    if (error.empty() && (m.count == 0 || m.count > InputLog::kMaxFrames))
        error = "InputLog.count: " + std::to_string(m.count) + " frames, not 1 to " +
                std::to_string(InputLog::kMaxFrames);
    // Rounded up to whole bytes: 9 frames need (9 + 7) / 8 = 2 bytes. The second byte then holds a
    // single frame, so shifted right by 9 % 8 = 1 it must be 0. With 8 frames there are no spare
    // bits to test.
    if (error.empty() && m.presses.size() != (m.count + 7u) / 8u)
        error = "InputLog.presses: not one bit per frame";
    // Bits past the last frame would be read differently by another reader.
    if (error.empty() && m.count % 8 != 0 && (m.presses.back() >> (m.count % 8)) != 0)
        error = "InputLog.presses: a press past the last frame";
    return error;
}
std::string Check(const OutOfStep& m) {
    std::string error = CheckFrame("OutOfStep.frame", m.frame);
    // The shift binds tighter than the comparison: it drops the six valid bits, one per slot, and
    // tests what is left, so 0x3F passes and 0x40 does not.
    if (error.empty() && m.slots >> RoomLimits::kMaxPlayers != 0)
        error = "OutOfStep.slots: a slot past 5";
    return error;
}
std::string Check(const RoomJoined& m) {
    std::string error = First({CheckCode("RoomJoined.roomCode", m.roomCode),
                               CheckPlayers("RoomJoined.players", m.players),
                               CheckScene("RoomJoined.sceneIndex", m.sceneIndex),
                               CheckNames("RoomJoined.names", m.names)});
    // Fewer names than players is allowed, as a room may still be filling up.
    if (error.empty() && m.names.size() > m.players)
        error = "RoomJoined.names: more names than players";
    // Also refuses an empty list, since no index fits it.
    if (error.empty() && m.you >= m.names.size())
        error = "RoomJoined.you: not one of the names";
    return error;
}
std::string Check(const Refused& m) {
    if (m.reason.size() > RoomCodec::kMaxReasonBytes)
        return "Refused.reason: longer than 200 bytes";
    if (!PlayerName::IsCleanText(m.reason))
        return "Refused.reason: not well-formed UTF-8 text without control characters";
    return {};
}
std::string Check(const RaceStart& m) {
    std::string error =
        First({CheckCode("RaceStart.roomCode", m.roomCode),
               CheckScene("RaceStart.sceneIndex", m.sceneIndex),
               CheckPlayers("RaceStart.players", m.players), CheckNames("RaceStart.names", m.names),
               CheckDelay("RaceStart.inputDelay", m.inputDelay)});
    // Together with the next test, which wants exactly one name per player, this makes yourSlot a
    // valid index into names.
    if (error.empty() && m.yourSlot >= m.players)
        error = "RaceStart.yourSlot: not below the players";
    if (error.empty() && m.names.size() != m.players)
        error = "RaceStart.names: not one name per player";
    if (error.empty()) error = CheckFrame("RaceStart.rejoinFrame", m.rejoinFrame);
    return error;
}
std::string Check(const DelayChange& m) {
    return First({CheckFrame("DelayChange.fromFrame", m.fromFrame),
                  CheckDelay("DelayChange.delay", m.delay)});
}
std::string Check(const PlayerLeft& m) {
    std::string error = First(
        {CheckSlot("PlayerLeft.slot", m.slot), CheckFrame("PlayerLeft.fromFrame", m.fromFrame)});
    // Refusing 0 first keeps fromFrame - 1 from wrapping round. With fromFrame 3 only frames 2 and
    // 1 came before, so bits 0 and 1 may be set and lastPresses >> 2 must be 0; with fromFrame 1
    // the mask must be empty. From 65 on all 64 bits are real frames and the shift is skipped.
    if (error.empty() && m.fromFrame == 0) error = "PlayerLeft.fromFrame: frame 0";
    // Bit i is frame fromFrame - 1 - i: frames at or below 0 carry no press.
    if (error.empty() && m.fromFrame - 1 < 64 && (m.lastPresses >> (m.fromFrame - 1)) != 0)
        error = "PlayerLeft.lastPresses: a press at a frame at or below 0";
    return error;
}

void WriteNames(WireWriter& w, const std::vector<std::string>& names) {
    // The cast cannot cut the count short: Check has already held the names to the player count,
    // at most 6.
    w.U8(static_cast<std::uint8_t>(names.size()));
    for (const std::string& name : names) w.String(name);
}
std::vector<std::string> ReadNames(WireReader& r, const char* field) {
    const std::uint8_t count = r.U8(field);
    std::vector<std::string> names;
    // The count comes from the packet, so it is refused before any name is read. Whether it suits
    // the player count is left to Check, which sees the whole message.
    if (count > RoomLimits::kMaxPlayers) {
        r.Fail(field, std::to_string(count) + " names, at most 6");
        return names;
    }
    for (std::uint8_t i = 0; i < count && r.ok(); ++i)
        names.push_back(r.String(field, PlayerName::kMaxBytes));
    return names;
}

// The byte returned for a struct must be the one whose decoder case reads that same struct, or the
// other side takes the fields for another message's.
Type TypeOf(const CreateRoom&) {
    return Type::kCreateRoom;
}
Type TypeOf(const JoinRoom&) {
    return Type::kJoinRoom;
}
Type TypeOf(const SlotInputs&) {
    return Type::kSlotInputs;
}
Type TypeOf(const StateHash&) {
    return Type::kStateHash;
}
Type TypeOf(const RoomJoined&) {
    return Type::kRoomJoined;
}
Type TypeOf(const Refused&) {
    return Type::kRefused;
}
Type TypeOf(const RaceStart&) {
    return Type::kRaceStart;
}
Type TypeOf(const DelayChange&) {
    return Type::kDelayChange;
}
Type TypeOf(const PlayerLeft&) {
    return Type::kPlayerLeft;
}

Type TypeOf(const StartRace&) {
    return Type::kStartRace;
}
Type TypeOf(const PlayerBack&) {
    return Type::kPlayerBack;
}
Type TypeOf(const InputLog&) {
    return Type::kInputLog;
}
Type TypeOf(const OutOfStep&) {
    return Type::kOutOfStep;
}

// ReadBody passes these names to ExpectEnd, where the complaint concerns the whole message and not
// one field.
const char* NameOf(const StartRace&) {
    return "StartRace";
}
const char* NameOf(const PlayerBack&) {
    return "PlayerBack";
}
const char* NameOf(const InputLog&) {
    return "InputLog";
}
const char* NameOf(const OutOfStep&) {
    return "OutOfStep";
}
const char* NameOf(const CreateRoom&) {
    return "CreateRoom";
}
const char* NameOf(const JoinRoom&) {
    return "JoinRoom";
}
const char* NameOf(const SlotInputs&) {
    return "SlotInputs";
}
const char* NameOf(const StateHash&) {
    return "StateHash";
}
const char* NameOf(const RoomJoined&) {
    return "RoomJoined";
}
const char* NameOf(const Refused&) {
    return "Refused";
}
const char* NameOf(const RaceStart&) {
    return "RaceStart";
}
const char* NameOf(const DelayChange&) {
    return "DelayChange";
}
const char* NameOf(const PlayerLeft&) {
    return "PlayerLeft";
}

// Each Write puts the fields out in the order in which the matching Read takes them. The writer is
// given no field names, so order alone tells them apart: a change on one side shifts every field
// after it, and a new layout calls for a new RoomCodec::kVersion.
void Write(WireWriter& w, const CreateRoom& m) {
    w.U8(m.players);
    w.I32(m.sceneIndex);
    w.String(m.name);
}
void Write(WireWriter& w, const JoinRoom& m) {
    w.String(m.roomCode);
    w.String(m.name);
}
void Write(WireWriter& w, const SlotInputs& m) {
    w.U8(m.slot);
    w.U64(m.throughFrame);
    w.U64(m.pressMask);
}
void Write(WireWriter& w, const StateHash& m) {
    w.U8(m.slot);
    w.U64(m.frame);
    w.U64(m.hash);
}
void Write(WireWriter& w, const RoomJoined& m) {
    w.String(m.roomCode);
    w.U8(m.players);
    w.I32(m.sceneIndex);
    WriteNames(w, m.names);
    w.U8(m.you);
    w.U8(m.racing ? 1 : 0);
}
void Write(WireWriter& w, const Refused& m) {
    w.String(m.reason);
}
void Write(WireWriter& w, const RaceStart& m) {
    w.String(m.roomCode);
    w.I32(m.sceneIndex);
    w.U64(m.seed);
    w.U8(m.players);
    w.U8(m.yourSlot);
    WriteNames(w, m.names);
    w.U32(m.inputDelay);
    w.U64(m.rejoinFrame);
}
void Write(WireWriter& w, const DelayChange& m) {
    w.U64(m.fromFrame);
    w.U32(m.delay);
}
void Write(WireWriter& w, const PlayerLeft& m) {
    w.U8(m.slot);
    w.U64(m.fromFrame);
    w.U64(m.lastPresses);
}
// No body: the four header bytes are the whole packet.
void Write(WireWriter&, const StartRace&) {}
void Write(WireWriter& w, const PlayerBack& m) {
    w.U8(m.slot);
    w.U64(m.fromFrame);
}
void Write(WireWriter& w, const InputLog& m) {
    w.U8(m.slot);
    w.U64(m.firstFrame);
    w.U16(m.count);
    // Sent without a length of its own: the reader works it out from count, which Check has
    // matched to the vector.
    for (std::uint8_t byte : m.presses) w.U8(byte);
}
void Write(WireWriter& w, const OutOfStep& m) {
    w.U64(m.frame);
    w.U8(m.slots);
    w.U8(m.stopped ? 1 : 0);
}

// A flag is 0 or 1: anything else is a newer or damaged packet.
bool ReadFlag(WireReader& r, const char* field) {
    const std::uint8_t value = r.U8(field);
    // A 2 fails the reader and returns false; ReadBody then drops the message, so that false goes
    // no further.
    if (value > 1) r.Fail(field, std::to_string(value) + ", not 0 or 1");
    return value == 1;
}

// Codes are read with room for a wrong length, so the message says what the
// code is instead of "ends early".
constexpr std::size_t kCodeReadBytes = 32;

// The reads are not tested one by one, because ReadBody asks ok() after the last. Ranges are left
// to Check, apart from limits needed while reading, such as string and list lengths.
void Read(WireReader& r, CreateRoom& m) {
    m.players = r.U8("CreateRoom.players");
    m.sceneIndex = r.I32("CreateRoom.sceneIndex");
    m.name = r.String("CreateRoom.name", PlayerName::kMaxBytes);
}
void Read(WireReader& r, JoinRoom& m) {
    m.roomCode = r.String("JoinRoom.roomCode", kCodeReadBytes);
    m.name = r.String("JoinRoom.name", PlayerName::kMaxBytes);
}
void Read(WireReader& r, SlotInputs& m) {
    m.slot = r.U8("SlotInputs.slot");
    m.throughFrame = r.U64("SlotInputs.throughFrame");
    m.pressMask = r.U64("SlotInputs.pressMask");
}
void Read(WireReader& r, StateHash& m) {
    m.slot = r.U8("StateHash.slot");
    m.frame = r.U64("StateHash.frame");
    m.hash = r.U64("StateHash.hash");
}
void Read(WireReader& r, RoomJoined& m) {
    m.roomCode = r.String("RoomJoined.roomCode", kCodeReadBytes);
    m.players = r.U8("RoomJoined.players");
    m.sceneIndex = r.I32("RoomJoined.sceneIndex");
    m.names = ReadNames(r, "RoomJoined.names");
    m.you = r.U8("RoomJoined.you");
    m.racing = ReadFlag(r, "RoomJoined.racing");
}
void Read(WireReader& r, Refused& m) {
    m.reason = r.String("Refused.reason", RoomCodec::kMaxReasonBytes);
}
void Read(WireReader& r, RaceStart& m) {
    m.roomCode = r.String("RaceStart.roomCode", kCodeReadBytes);
    m.sceneIndex = r.I32("RaceStart.sceneIndex");
    m.seed = r.U64("RaceStart.seed");
    m.players = r.U8("RaceStart.players");
    m.yourSlot = r.U8("RaceStart.yourSlot");
    m.names = ReadNames(r, "RaceStart.names");
    m.inputDelay = r.U32("RaceStart.inputDelay");
    m.rejoinFrame = r.U64("RaceStart.rejoinFrame");
}
void Read(WireReader& r, DelayChange& m) {
    m.fromFrame = r.U64("DelayChange.fromFrame");
    m.delay = r.U32("DelayChange.delay");
}
void Read(WireReader& r, PlayerLeft& m) {
    m.slot = r.U8("PlayerLeft.slot");
    m.fromFrame = r.U64("PlayerLeft.fromFrame");
    m.lastPresses = r.U64("PlayerLeft.lastPresses");
}
void Read(WireReader&, StartRace&) {}
void Read(WireReader& r, PlayerBack& m) {
    m.slot = r.U8("PlayerBack.slot");
    m.fromFrame = r.U64("PlayerBack.fromFrame");
}
void Read(WireReader& r, InputLog& m) {
    m.slot = r.U8("InputLog.slot");
    m.firstFrame = r.U64("InputLog.firstFrame");
    m.count = r.U16("InputLog.count");
    // Stops here so that the count of a failed read is neither judged nor used to size the vector.
    if (!r.ok()) return;
    // Check repeats this test, but only after the read. It is needed here too because count sets
    // the allocation below: 65535 would ask for 8192 bytes, far more than a packet can hold.
    if (m.count == 0 || m.count > InputLog::kMaxFrames) {
        r.Fail("InputLog.count", std::to_string(m.count) + " frames, not 1 to " +
                                     std::to_string(InputLog::kMaxFrames));
        return;
    }
    m.presses.resize((m.count + 7u) / 8u);
    for (std::uint8_t& byte : m.presses) byte = r.U8("InputLog.presses");
}
void Read(WireReader& r, OutOfStep& m) {
    m.frame = r.U64("OutOfStep.frame");
    m.slots = r.U8("OutOfStep.slots");
    m.stopped = ReadFlag(r, "OutOfStep.stopped");
}

// The generic lambda picks the overloads for the held message at compile time, so a message
// without its Write does not compile. The overloads must be declared above this template, as later
// ones in the unnamed namespace would not be found.
template <class Variant>
std::vector<std::uint8_t> Encode(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            // Runs before a byte is written, so a bad message gives an exception and no packet,
            // and the Write overloads can rely on checked fields.
            const std::string error = Check(m);
            if (!error.empty()) throw std::invalid_argument("cannot send " + error);
            WireWriter w;
            w.U8(kMagic0);
            w.U8(kMagic1);
            w.U8(RoomCodec::kVersion);
            w.U8(static_cast<std::uint8_t>(TypeOf(m)));
            Write(w, m);
            return w.Take();
        },
        message);
}

// Reads the message of type T that follows the header into `out`.
template <class T, class Variant>
bool ReadBody(WireReader& r, Variant& out, std::string& error) {
    // Filling a local leaves `out` as it was on every failure.
    T m;
    Read(r, m);
    // Comes before ok() is asked, so that bytes left over are refused like a failed read. Check
    // waits until after that, as it needs fields that were really read.
    r.ExpectEnd(NameOf(m));
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    // On success this also clears `error`.
    error = Check(m);
    if (!error.empty()) return false;
    out = std::move(m);
    return true;
}

// The header's type byte, or nothing with `error` set.
std::optional<Type> ReadHeader(WireReader& r, std::size_t size, std::string& error) {
    // 256 bytes pass and 257 do not. An empty packet passes here and fails at the first read.
    if (size > RoomCodec::kMaxPacketBytes) {
        error = "packet of " + std::to_string(size) + " bytes, at most " +
                std::to_string(RoomCodec::kMaxPacketBytes);
        return std::nullopt;
    }
    const std::uint8_t m0 = r.U8("header.magic");
    const std::uint8_t m1 = r.U8("header.magic");
    // ok() is asked first so that a packet cut short keeps its own error and the value of a failed
    // read is not compared.
    if (r.ok() && (m0 != kMagic0 || m1 != kMagic1)) r.Fail("header.magic", "not a Lapout packet");
    const std::uint8_t version = r.U8("header.version");
    // Judged before the type, since another version may give the type numbers and fields other
    // meanings. Only an exact match passes: older and newer are both refused.
    if (r.ok() && version != RoomCodec::kVersion)
        r.Fail("header.version", "protocol version " + std::to_string(version) +
                                     ", this build speaks " + std::to_string(RoomCodec::kVersion));
    const std::uint8_t type = r.U8("header.type");
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    // Any byte may come out here, even one that Type does not list, which its fixed underlying
    // type allows. The default case of each decoder refuses those.
    return static_cast<Type>(type);
}

// Also used for a known type sent the wrong way: 5 given to DecodeClient reads "header.type: 5 is
// no client message".
std::string UnknownType(Type type, const char* direction) {
    return "header.type: " + std::to_string(static_cast<int>(type)) + " is no " + direction +
           " message";
}

}  // namespace

std::vector<std::uint8_t> RoomCodec::EncodeClient(const ClientMessage& message) {
    return Encode(message);
}

std::vector<std::uint8_t> RoomCodec::EncodeServer(const ServerMessage& message) {
    return Encode(message);
}

bool RoomCodec::DecodeClient(std::span<const std::uint8_t> packet, ClientMessage& out,
                             std::string& error) {
    WireReader r(packet);
    const std::optional<Type> type = ReadHeader(r, packet.size(), error);
    if (!type) return false;
    switch (*type) {
        case Type::kCreateRoom:
            return ReadBody<CreateRoom>(r, out, error);
        case Type::kJoinRoom:
            return ReadBody<JoinRoom>(r, out, error);
        case Type::kSlotInputs:
            return ReadBody<SlotInputs>(r, out, error);
        case Type::kStateHash:
            return ReadBody<StateHash>(r, out, error);
        case Type::kStartRace:
            return ReadBody<StartRace>(r, out, error);
        default:
            error = UnknownType(*type, "client");
            return false;
    }
}

bool RoomCodec::DecodeServer(std::span<const std::uint8_t> packet, ServerMessage& out,
                             std::string& error) {
    WireReader r(packet);
    const std::optional<Type> type = ReadHeader(r, packet.size(), error);
    if (!type) return false;
    // A type not listed here is refused even if the enum has it, so a new server message needs a
    // case as well as its place in the variant.
    switch (*type) {
        case Type::kRoomJoined:
            return ReadBody<RoomJoined>(r, out, error);
        case Type::kRefused:
            return ReadBody<Refused>(r, out, error);
        case Type::kRaceStart:
            return ReadBody<RaceStart>(r, out, error);
        case Type::kSlotInputs:
            return ReadBody<SlotInputs>(r, out, error);
        case Type::kDelayChange:
            return ReadBody<DelayChange>(r, out, error);
        case Type::kPlayerLeft:
            return ReadBody<PlayerLeft>(r, out, error);
        case Type::kPlayerBack:
            return ReadBody<PlayerBack>(r, out, error);
        case Type::kInputLog:
            return ReadBody<InputLog>(r, out, error);
        case Type::kOutOfStep:
            return ReadBody<OutOfStep>(r, out, error);
        default:
            error = UnknownType(*type, "server");
            return false;
    }
}

std::string RoomCodec::Describe(Disconnect reason) {
    // Without a default case, a compiler that checks enum switches can point out a reason that has
    // no text. A number outside the enum matches no case and gets the text at the end.
    switch (reason) {
        case Disconnect::kNone:
            // The server always gives a reason: none means nobody answered.
            return "no answer from the server";
        // The disconnect data holds only the reason, so the version shown is this build's, not the
        // server's.
        case Disconnect::kVersion:
            return "the server runs another version of the game (protocol " +
                   std::to_string(kVersion) + " here)";
        case Disconnect::kBadPackets:
            return "the server refused too many packets from here";
        case Disconnect::kIdle:
            return "the connection joined no room in time";
        case Disconnect::kGone:
            return "the server heard nothing from here for too long";
        case Disconnect::kShutdown:
            return "the server is shutting down";
        case Disconnect::kCrowded:
            return "the server has as many connections from this address as it takes";
        case Disconnect::kLobbyExpired:
            return "the room was not full in time and closed";
        case Disconnect::kReplaced:
            return "this player rejoined the room over another connection";
    }
    // A reason this build does not know, such as 9, ends as "(reason 9)". The cast is needed
    // because std::to_string takes no scoped enum.
    return "the server closed the connection (reason " +
           std::to_string(static_cast<std::uint32_t>(reason)) + ")";
}

std::uint8_t RoomCodec::ChannelOf(const ClientMessage& message) {
    // Input can travel unreliably because each SlotInputs packet covers up to 64 frames, so a
    // later one can make up for a lost one. Anything else goes on the reliable channel, including
    // a message type added without a change here.
    return std::holds_alternative<SlotInputs>(message) ? kInputChannel : kReliableChannel;
}

std::uint8_t RoomCodec::ChannelOf(const ServerMessage& message) {
    return std::holds_alternative<SlotInputs>(message) ? kInputChannel : kReliableChannel;
}

}  // namespace lapout
