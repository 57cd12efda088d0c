// Machines in lockstep through the relay's room rules, in memory, each
// running a frame a turn as soon as its schedule lets it: what the room's
// schedule changes and a lossy patch of network do to whether every frame
// can still be run everywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/LockstepSchedule.h"
#include "platform/lockstep/RelayRoom.h"

namespace lapout::test {
namespace {

struct Machine {
    explicit Machine(std::uint8_t slot) : slot(slot), schedule(3, 4) {}
    std::uint8_t slot;
    LockstepSchedule schedule;
    std::deque<ServerMessage> inbox;
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> presses;  // frame, slots
    std::optional<std::string> error;
};

// Whether slot `slot` presses jump at frame `frame`: often, in its own rhythm.
bool Presses(std::uint8_t slot, std::uint64_t frame) {
    return frame % (9 + slot) == 0;
}

class LockstepRoom {
  public:
    // `lost(turn, to, message)`: whether the message to machine `to` is lost.
    using Loss = std::function<bool(int, std::uint8_t, const ServerMessage&)>;

    explicit LockstepRoom(Loss lost)
        : lost_(std::move(lost)),
          room_("K7M2PQ", 3, 1, settings_,
                [this](RelayRoom::ConnectionId to, const ServerMessage& m) {
                    if (!lost_(turn_, static_cast<std::uint8_t>(to), m))
                        machines_[to].inbox.push_back(m);
                },
                now_) {
        for (std::uint8_t k = 0; k < 3; ++k) {
            machines_.emplace_back(k);
            room_.Join(k, "p", now_);
        }
        room_.Start(1, now_);
        for (Machine& m : machines_) m.inbox.clear();  // the RaceStart: delay 4 for all
    }

    // The server's announcement of a new delay, to everyone (reliable).
    void Announce(const DelayChange& change) {
        for (Machine& m : machines_) m.inbox.push_back(change);
    }

    // One turn: each machine reads what arrived, runs at most one frame,
    // and sends its input (a waiting machine repeats its last packet).
    void Turn() {
        ++turn_;
        for (Machine& m : machines_) {
            while (!m.inbox.empty()) {
                const ServerMessage message = std::move(m.inbox.front());
                m.inbox.pop_front();
                if (const auto* in = std::get_if<SlotInputs>(&message))
                    m.schedule.Receive(in->slot, in->throughFrame, in->pressMask);
                if (const auto* change = std::get_if<DelayChange>(&message)) {
                    if (auto error = m.schedule.ChangeDelay(change->fromFrame, change->delay))
                        m.error = error;
                }
            }
            const std::uint64_t frame = m.schedule.LastRun() + 1;
            if (m.schedule.KnownThrough(m.slot) < frame)
                m.schedule.Give(m.slot, frame, Presses(m.slot, frame));
            if (m.schedule.Ready(frame)) {
                m.presses.emplace_back(frame, m.schedule.PressesAt(frame));
                m.schedule.MarkRun(frame);
            }
            const std::uint64_t through = m.schedule.KnownThrough(m.slot);
            room_.OnInputs(m.slot, {m.slot, through, m.schedule.MaskThrough(m.slot, through)},
                           now_);
        }
    }

    std::uint64_t Slowest() const {
        std::uint64_t slowest = machines_[0].schedule.LastRun();
        for (const Machine& m : machines_) slowest = std::min(slowest, m.schedule.LastRun());
        return slowest;
    }
    std::uint64_t Fastest() const {
        std::uint64_t fastest = 0;
        for (const Machine& m : machines_) fastest = std::max(fastest, m.schedule.LastRun());
        return fastest;
    }
    const std::vector<Machine>& machines() const { return machines_; }
    int turn() const { return turn_; }

  private:
    Loss lost_;
    RelaySettings settings_;
    RelayRoom::Clock::time_point now_{};
    std::vector<Machine> machines_;
    RelayRoom room_;
    int turn_ = 0;
};

// A room that froze for good at 250 ms round trips: the delay rose to 18-21
// frames, one machine lost a stretch of another's input packets, and the
// server re-announced delay changes for frames 1,723-1,726 while the room
// waited. A machine may then run up to twice the delay ahead of what
// another knows of it, and once a lost stretch is longer than what a
// packet repeats, nobody ever sends those frames again. Every frame must
// stay runnable whatever the schedule's changes and however long the loss.
TEST(LockstepRoomTest, TheChangesThatFrozeARoomAndALostStretchLeaveEveryFrameRunnable) {
    std::optional<int> lossFrom;
    LockstepRoom room([&lossFrom](int turn, std::uint8_t to, const ServerMessage& m) {
        // 100 turns (over a second and a half) of slot 0's packets to machine 2.
        const auto* in = std::get_if<SlotInputs>(&m);
        return in != nullptr && in->slot == 0 && to == 2 && lossFrom && turn >= *lossFrom &&
               turn < *lossFrom + 100;
    });
    // The delays the server announced, in order, each when the fastest
    // machine was this far along (as it heard them).
    struct Announced {
        std::uint64_t at;
        DelayChange change;
    };
    const std::vector<Announced> announced{
        {30, {85, 20}},     {680, {729, 18}},   {850, {906, 19}},   {1330, {1381, 20}},
        {1675, {1725, 18}}, {1675, {1723, 20}}, {1675, {1725, 21}}, {1675, {1726, 19}},
        {1675, {1724, 20}}, {1675, {1725, 18}}, {1675, {1723, 19}}, {1675, {1724, 20}},
        {1675, {1725, 21}}, {1675, {1726, 18}}, {1675, {1723, 20}},
    };
    std::size_t next = 0;
    while (room.Slowest() < 2400 && room.turn() < 20000) {
        while (next < announced.size() && room.Fastest() >= announced[next].at)
            room.Announce(announced[next++].change);
        if (!lossFrom && room.Fastest() >= 1690) lossFrom = room.turn();
        room.Turn();
    }
    for (const Machine& m : room.machines())
        EXPECT_FALSE(m.error) << "machine " << int(m.slot) << ": " << *m.error;
    ASSERT_GE(room.Slowest(), 2400u) << "frozen at frame " << room.Slowest();
    // And every machine ran every frame with the same presses.
    for (const Machine& m : room.machines()) {
        ASSERT_GE(m.presses.size(), 2400u);
        EXPECT_TRUE(std::equal(m.presses.begin(), m.presses.begin() + 2400,
                               room.machines()[0].presses.begin()))
            << "machine " << int(m.slot);
    }
}

}  // namespace
}  // namespace lapout::test
