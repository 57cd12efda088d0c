#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lapout {

// What a client and the relay server say to each other about one room. The
// server relays and never simulates: it knows rooms, slots and frame
// numbers, not runners. Frames are race frames as replays count them: frame
// 1 is the first logic frame after the race's scene loaded. The wire format
// of these messages is in docs/online-protocol.md.

// The room's agreed start: every machine loads the same scene with the same
// seed, and slot k drives the same runner everywhere.
struct RaceStart {
    std::string roomCode;
    std::int32_t sceneIndex = -1;    // a build index
    std::uint64_t seed = 1;          // drawn by the server from the OS's random source
    std::uint8_t players = 0;        // RoomLimits::kMinPlayers to kMaxPlayers
    std::uint8_t yourSlot = 0;       // 0 .. players-1; differs per client
    std::vector<std::string> names;  // by slot, as each player gave it
    std::uint32_t inputDelay = 4;    // frames between a press and the frame it is applied on
    // 0: a fresh race. Otherwise this machine rejoins a race under way: the
    // room's delay changes, comings and goings and input log follow, ending
    // with its own PlayerBack; its own input counts again from this frame.
    std::uint64_t rejoinFrame = 0;

    bool operator==(const RaceStart&) const = default;
};

// A slot's presses for the 64 frames ending at `throughFrame`: bit i of
// `pressMask` is frame throughFrame - i. Sending it also says the sender's
// input is known (pressed or not) for every frame up to `throughFrame`, so
// packets overlap and a lost one costs nothing. Frames at or below 0 are
// padding and carry no press. 64 frames are more than one machine can be
// ahead of what another knows of it (twice the largest delay, and one), so
// however many packets were lost, the next one that arrives fills the gap.
struct SlotInputs {
    std::uint8_t slot = 0;
    std::uint64_t throughFrame = 0;
    std::uint64_t pressMask = 0;

    bool operator==(const SlotInputs&) const = default;
};

// From frame `fromFrame` on, presses made are applied `delay` frames later.
struct DelayChange {
    std::uint64_t fromFrame = 0;
    std::uint32_t delay = 4;

    bool operator==(const DelayChange&) const = default;
};

// A slot whose player is absent (left, or silent too long): from
// `fromFrame` on its runner gets no presses, and every machine treats its
// input as known and empty, until a PlayerBack for the slot, if one comes.
struct PlayerLeft {
    std::uint8_t slot = 0;
    std::uint64_t fromFrame = 0;
    // The slot's presses of the 64 frames before `fromFrame` as the server
    // relayed them: bit i is frame fromFrame - 1 - i. A machine that lost
    // the leaving player's last packets learns them here, on the reliable
    // channel, instead of taking them as no press.
    std::uint64_t lastPresses = 0;

    bool operator==(const PlayerLeft&) const = default;
};

// A slot whose player came back after a PlayerLeft: from `fromFrame` on its
// input is the player's again; the frames between count as no press.
struct PlayerBack {
    std::uint8_t slot = 0;
    std::uint64_t fromFrame = 0;

    bool operator==(const PlayerBack&) const = default;
};

// Part of a race's input log, for a machine that rejoins: one slot's
// presses for `count` frames from `firstFrame` on, bit k of `presses` being
// frame firstFrame + k (byte k / 8, bit k % 8).
struct InputLog {
    static constexpr std::uint16_t kMaxFrames = 1536;  // fits a packet with room to spare

    std::uint8_t slot = 0;
    std::uint64_t firstFrame = 1;
    std::uint16_t count = 0;
    std::vector<std::uint8_t> presses;  // (count + 7) / 8 bytes

    bool operator==(const InputLog&) const = default;
};

// The server compared the machines' state hashes of `frame` and found the
// slots in `slots` (bit per slot) out of step with the others. Sent to
// those slots, which leave the room; the others hear a PlayerLeft. With no
// majority (`stopped`), it goes to every machine and the room stops.
struct OutOfStep {
    std::uint64_t frame = 0;
    std::uint8_t slots = 0;
    bool stopped = false;

    bool operator==(const OutOfStep&) const = default;
};

// A hash of the race state after `frame` ran, sent to the server every 60
// frames; the server compares the machines' hashes (see OutOfStep).
struct StateHash {
    std::uint8_t slot = 0;
    std::uint64_t frame = 0;
    std::uint64_t hash = 0;

    bool operator==(const StateHash&) const = default;
};

// Client to server.
struct CreateRoom {  // the server picks the code (answered by RoomJoined)
    std::uint8_t players = 2;
    std::int32_t sceneIndex = -1;
    std::string name;

    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {  // joins a room someone created (or rejoins its race); an unknown code is refused
    std::string roomCode;
    std::string name;

    bool operator==(const JoinRoom&) const = default;
};
// The room's host (the first in its lobby) starts the race with whoever is
// in, two at least; after a race, it starts the room's next one.
struct StartRace {
    bool operator==(const StartRace&) const = default;
};

// Server to client.
struct RoomJoined {  // in the lobby: who is there and how many are awaited
    std::string roomCode;
    std::uint8_t players = 0;
    std::int32_t sceneIndex = -1;  // the scene its race will run, as its creator chose
    std::vector<std::string> names;  // the host first
    std::uint8_t you = 0;            // this machine's place in `names`
    bool racing = false;             // a race is under way: this machine races in the next

    bool operator==(const RoomJoined&) const = default;
};
struct Refused {  // a join or create that cannot be served; the connection stays usable
    std::string reason;

    bool operator==(const Refused&) const = default;
};

using ClientMessage = std::variant<CreateRoom, JoinRoom, SlotInputs, StateHash, StartRace>;
using ServerMessage = std::variant<RoomJoined, Refused, RaceStart, SlotInputs, DelayChange,
                                   PlayerLeft, PlayerBack, InputLog, OutOfStep>;

}  // namespace lapout
