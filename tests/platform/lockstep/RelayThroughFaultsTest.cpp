// Clients streaming their presses through the relay server and a faulty
// network: every client must end up knowing every other slot's presses
// exactly, however datagrams were delayed, reordered or lost.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/EnetRoomLink.h"
#include "platform/lockstep/RelayServer.h"
#include "platform/lockstep/RoomCodec.h"
#include "support/UdpFaultProxy.h"

namespace lapout {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::uint64_t kFrames = 90;  // a second and a half at 60 Hz

// Slot k presses at frames where (frame * (k + 3)) % 7 == 0: a pattern per
// slot, different for each.
bool Pressed(int slot, std::uint64_t frame) {
    return (frame * (slot + 3)) % 7 == 0;
}

std::uint64_t MaskThrough(int slot, std::uint64_t through) {
    std::uint64_t mask = 0;
    for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < through; ++i)
        if (Pressed(slot, through - i)) mask |= std::uint64_t{1} << i;
    return mask;
}

struct Racer {
    std::unique_ptr<EnetRoomLink> link;
    int slot = -1;
    int players = 0;
    std::uint64_t sent = 0;  // own frames sent so far
    // What this machine learnt of the others: slot -> frame -> pressed.
    std::map<int, std::map<std::uint64_t, bool>> heard;
    std::vector<std::string> contradictions;
    std::string code;  // the room's, once in its lobby
    bool asked = false;

    void Take(const ServerMessage& message) {
        if (const auto* joined = std::get_if<RoomJoined>(&message)) code = joined->roomCode;
        if (const auto* start = std::get_if<RaceStart>(&message)) {
            slot = start->yourSlot;
            players = start->players;
        }
        const auto* inputs = std::get_if<SlotInputs>(&message);
        if (!inputs) return;
        for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < inputs->throughFrame; ++i) {
            const std::uint64_t frame = inputs->throughFrame - i;
            const bool pressed = (inputs->pressMask >> i) & 1u;
            auto [at, fresh] = heard[inputs->slot].emplace(frame, pressed);
            if (!fresh && at->second != pressed)
                contradictions.push_back("slot " + std::to_string(inputs->slot) + " frame " +
                                         std::to_string(frame));
        }
    }
    bool KnowsAll() const {
        if (slot < 0) return false;
        for (int other = 0; other < players; ++other) {
            if (other == slot) continue;
            const auto found = heard.find(other);
            if (found == heard.end() || found->second.size() < kFrames) return false;
        }
        return true;
    }
};

class RelayThroughFaults : public ::testing::TestWithParam<int> {};

TEST_P(RelayThroughFaults, EveryClientLearnsEveryPressExactly) {
    const int players = GetParam();
    RelaySettings settings;
    settings.port = 0;
    settings.loopbackOnly = true;
    RelayServer server(settings, [](const std::string&) {});
    UdpFaultSettings faults;
    faults.delayMs = 50;  // 100 ms round trip
    faults.jitterMs = 10;
    faults.lossRate = 0.05;
    faults.reorderRate = 0.05;
    faults.seed = static_cast<std::uint64_t>(players);
    UdpFaultProxy proxy(server.port(), faults);

    std::vector<Racer> racers(static_cast<std::size_t>(players));
    for (std::size_t i = 0; i < racers.size(); ++i)
        racers[i].link = std::make_unique<EnetRoomLink>("127.0.0.1", proxy.port());
    racers[0].link->Send(CreateRoom{static_cast<std::uint8_t>(players), 0, "r0"});
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    auto nextFrame = Clock::now();
    bool allKnow = false;
    while (!allKnow && Clock::now() < deadline) {
        server.Poll(1);
        const bool frameDue = Clock::now() >= nextFrame;
        if (frameDue) nextFrame += milliseconds(16);
        allKnow = true;
        for (Racer& r : racers) {
            r.link->Poll();
            ASSERT_FALSE(r.link->Failure()) << *r.link->Failure();
            while (std::optional<ServerMessage> m = r.link->Receive()) r.Take(*m);
            // The others join by the code the creator was given.
            if (&r != &racers[0] && !r.asked && !racers[0].code.empty()) {
                r.link->Send(JoinRoom{racers[0].code, "r" + std::to_string(&r - &racers[0])});
                r.asked = true;
            }
            // One frame's input a tick; at the end the last packet again, as a
            // waiting machine does.
            if (frameDue && r.slot >= 0) {
                if (r.sent < kFrames) ++r.sent;
                r.link->Send(SlotInputs{static_cast<std::uint8_t>(r.slot), r.sent,
                                        MaskThrough(r.slot, r.sent)});
            }
            allKnow = allKnow && r.KnowsAll();
        }
    }
    ASSERT_TRUE(allKnow) << "not every press arrived in 15 s";
    for (const Racer& r : racers) {
        EXPECT_TRUE(r.contradictions.empty()) << r.contradictions.front();
        for (const auto& [slot, frames] : r.heard)
            for (const auto& [frame, pressed] : frames)
                ASSERT_EQ(pressed, Pressed(slot, frame)) << "slot " << slot << " frame " << frame;
    }
    EXPECT_GT(proxy.counts().dropped, 0u);  // the faults did happen
}

INSTANTIATE_TEST_SUITE_P(Players, RelayThroughFaults, ::testing::Values(2, 6));

}  // namespace
}  // namespace lapout
