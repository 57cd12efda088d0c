#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/RoomLimits.h"
#include "platform/lockstep/RoomMessages.h"

namespace lapout {

// The packets of docs/online-protocol.md. Every packet starts with the magic
// "LP", the protocol version and the message type; its fields follow in
// little-endian order. Decoding checks every field's length and range and
// allocates at most kMaxPacketBytes, so a damaged, hostile or newer packet is
// refused with a message naming the field, never half read.
class RoomCodec {
  public:
    static constexpr std::uint8_t kVersion = 4;
    // Told to the server when connecting (ENet's connect data): "LP" and the
    // version, so a client of another version is turned away at once.
    static constexpr std::uint32_t kConnectData = 0x4C500000u | kVersion;
    // Frames a SlotInputs packet covers. A machine runs frame f once it
    // knows every slot's input through f minus the delay, so it can be up to
    // twice the largest delay (and one) ahead of what another machine knows
    // of it: a packet must cover that span, or a lost stretch of packets
    // leaves frames that nobody sends again and the room waits for ever.
    static constexpr std::uint64_t kInputFrames = 64;
    static_assert(2 * RoomLimits::kMaxInputDelay + 1 <= kInputFrames);
    // Far beyond any race (580 years at 60 Hz), low enough that frame
    // arithmetic never overflows.
    static constexpr std::uint64_t kMaxFrame = std::uint64_t{1} << 40;
    static constexpr std::size_t kMaxReasonBytes = 200;
    // The largest packet either side sends (a RaceStart with six long names).
    static constexpr std::size_t kMaxPacketBytes = 256;

    // Channels: lobby, start, delay, comings and goings, logs and hashes are reliable on 0;
    // SlotInputs unreliable and sequenced on 1.
    static constexpr std::uint8_t kReliableChannel = 0;
    static constexpr std::uint8_t kInputChannel = 1;
    static constexpr std::size_t kChannels = 2;

    // Why a server closed a connection (ENet's disconnect data).
    enum class Disconnect : std::uint32_t {
        kNone = 0,        // never sent by the server: ENet timed the connection out
        kVersion = 1,     // the client speaks another protocol version
        kBadPackets = 2,  // too many packets broke the rules
        kIdle = 3,        // connected, never joined a room
        kGone = 4,        // silent for too long in a race: announced as gone
        kShutdown = 5,    // the server is stopping
        kCrowded = 6,     // too many connections from the client's address
        kLobbyExpired = 7,  // the room's lobby did not fill in time
        kReplaced = 8,    // its player rejoined the race over a new connection
    };
    // What a player is told about a closed connection.
    static std::string Describe(Disconnect reason);

    // Throws std::invalid_argument for a message the other side would
    // refuse (a name too long, a slot past the players): a caller's fault.
    static std::vector<std::uint8_t> EncodeClient(const ClientMessage& message);
    static std::vector<std::uint8_t> EncodeServer(const ServerMessage& message);
    // False, with `error` saying what is wrong, for anything but one whole,
    // well-formed message of this version and direction.
    static bool DecodeClient(std::span<const std::uint8_t> packet, ClientMessage& out,
                             std::string& error);
    static bool DecodeServer(std::span<const std::uint8_t> packet, ServerMessage& out,
                             std::string& error);

    // The channel a message travels on.
    static std::uint8_t ChannelOf(const ClientMessage& message);
    static std::uint8_t ChannelOf(const ServerMessage& message);
};

}  // namespace lapout
