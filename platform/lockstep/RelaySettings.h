#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/lockstep/RoomLimits.h"

namespace lapout {

// How a relay server behaves: its limits, its timing and how it picks the
// input delay. The defaults serve races at 60 Hz on the open internet;
// tests shorten the times.
struct RelaySettings {
    // UDP port to listen on; 0 lets the system pick one (see
    // RelayServer::port()).
    std::uint16_t port = 47800;
    // Listen on the loopback interface only (tests) instead of every one.
    bool loopbackOnly = false;
    // TCP port for WebSocket clients (browsers), beside the UDP one; 0
    // lets the system pick one; none: no WebSockets.
    std::optional<std::uint16_t> webSocketPort;

    // Connections at once (ENet peers; at most 4095). Each costs about a
    // kilobyte whether used or not.
    std::size_t maxConnections = 2048;
    // Rooms at once, waiting or racing; a create past it is refused.
    std::size_t maxRooms = 512;
    // From one IP address at once: a household or a LAN party behind one
    // router fits; one process cannot take the whole server. Connections
    // past it are closed at once, rooms past it refused.
    std::size_t maxConnectionsPerAddress = 16;
    std::size_t maxRoomsPerAddress = 4;
    // A room still waiting for players after this long, milliseconds,
    // closes: its members are told and disconnected, its place freed.
    std::uint32_t lobbyTimeoutMs = 5 * 60 * 1000;
    // Refusals for the limits above are logged at once, then at most once
    // per this long, milliseconds, with how many there were.
    std::uint32_t refusalLogIntervalMs = 10000;
    // A summary line (rooms, players, refusals by reason) this often,
    // milliseconds.
    std::uint32_t summaryIntervalMs = 60000;

    // A racing player not heard from for this long (no inputs, or the
    // connection closed), milliseconds, is announced absent to every
    // machine from one frame on; its runner runs on without presses.
    std::uint32_t absentAfterMs = 3000;
    // An absent player may rejoin the race (same room code, same name) for
    // this long, milliseconds, after it was announced absent.
    std::uint32_t rejoinWindowMs = 60000;
    // A connection that answers nothing for this long, milliseconds (no
    // packet, no acknowledgement of the server's pings), is closed. Far
    // longer than absentAfterMs: a bad patch of network makes a player
    // absent, not gone, and the same connection takes it back into the race.
    std::uint32_t connectionTimeoutMs = 15000;
    // The server pings a connection it has had no packet from for this
    // long, milliseconds, and again as often, so that a quiet one (a lobby)
    // still shows it is alive.
    std::uint32_t keepAliveMs = 500;
    // Frames of each slot's presses a room keeps for players who rejoin:
    // the longest race a replay holds (an hour at 60 Hz).
    std::uint64_t maxLogFrames = 3600 * 60;
    // A connection that has not joined a room after this long, milliseconds,
    // is closed: it would only hold a place.
    std::uint32_t idleWithoutRoomMs = 30000;
    // ENet's keep-alive ping, milliseconds: also how often round trips are
    // measured when no reliable message flows.
    std::uint32_t pingIntervalMs = 100;

    // Once a packet arrives, the server waits this long, microseconds, for
    // more before relaying them all in one pass over the connections, which
    // ENet makes for every call whether one connection has work or all
    // (the README's measuring section has the figures with and without).
    std::uint32_t gatherUs = 1000;

    // Packets a connection may send, per second on average and in a burst.
    // A racing client sends one SlotInputs a drawn frame (even while waiting)
    // and a hash a second; more is dropped unread.
    double packetsPerSecond = 240.0;
    double packetBurst = 480.0;
    // Refused packets (malformed, about another's slot, out of the frame
    // window, contradicting earlier presses) a connection may send before it
    // is closed.
    std::uint32_t maxBadPackets = 32;

    // A slot's inputs may end at most this many frames beyond the slowest
    // other racing slot's: no machine can be that far ahead in lockstep.
    std::uint64_t maxFramesAhead = 240;

    // The input delay, frames: the start value, and the range it adapts in
    // (within RoomLimits' kMinInputDelay to kMaxInputDelay). Clients roll
    // back what arrives late, so a small fixed delay serves every network:
    // a machine's own press lands on its next frame whatever the delay, and
    // a delay that never changes can never leave a frame unfinishable. A
    // range lets it adapt to the round trips, for machines that cannot roll
    // back.
    std::uint32_t initialDelay = 2;
    std::uint32_t minDelay = 2;
    std::uint32_t maxDelay = 2;
    // Length of one race frame, milliseconds (60 Hz).
    double frameMs = 1000.0 / 60.0;
    // At most one delay change per this long, milliseconds; the first comes
    // no sooner than this after the start, once round trips are measured.
    std::uint32_t delayChangeIntervalMs = 3000;
    // A change takes effect this many frames beyond the latest input any
    // slot sent (plus the delay in force), so it reaches every machine first.
    std::uint64_t delayChangeLeadFrames = 30;
};

}  // namespace lapout
