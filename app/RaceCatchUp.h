#pragma once

#include <cstdint>
#include <vector>

#include "platform/lockstep/RoomMessages.h"

namespace lapout {

class LockstepSchedule;

// A machine that rejoins a race under way re-runs it from its start, as a
// replay is watched, on the room's input log that the server kept, then
// races on from the frame the room took it back at. This holds what came of
// the log (and of the live inputs that arrive meanwhile, which may overtake
// the log on the way) and hands it to the race's schedule a window at a
// time, as far ahead as the schedule takes input.
class RaceCatchUp {
  public:
    // `rejoinFrame`: from this frame on, this machine's own presses count
    // again. Nothing past the longest race a replay holds at `fps` is kept.
    RaceCatchUp(std::uint8_t slots, std::uint64_t rejoinFrame, double fps);

    std::uint64_t rejoinFrame() const { return rejoinFrame_; }
    // Part of the room's log; false for one that is not of this race (a slot
    // past the race's, or frames past the longest race).
    bool Add(const InputLog& log);
    // A live window of a slot's input, as SlotInputs carries it.
    void Add(std::uint8_t slot, std::uint64_t throughFrame, std::uint64_t pressMask);
    // The room's story is all here: the server sends this machine's own
    // PlayerBack after the log and the changes before it.
    void HistoryDone() { historyDone_ = true; }
    bool historyDone() const { return historyDone_; }

    // Hands `schedule` every slot's known input up to the 64 frames after
    // `frame`, the next frame to run.
    void Feed(LockstepSchedule& schedule, std::uint64_t frame) const;
    // A slot's presses of the 64 frames through `throughFrame`, as
    // SlotInputs carries them (frames not known here count as none).
    std::uint64_t Window(std::uint8_t slot, std::uint64_t throughFrame) const;
    // Nothing is left to hand over once `nextFrame` runs, and the rejoin
    // frame is reached: live input can go straight to the schedule.
    bool Done(std::uint64_t nextFrame) const;

  private:
    enum class Known : std::uint8_t { No, Empty, Pressed };
    struct Slot {
        std::vector<Known> frames;  // frames[f - 1] is frame f
        std::uint64_t contiguous = 0;  // frames 1 to this are all known
    };
    void Set(Slot& slot, std::uint64_t frame, bool pressed);

    std::vector<Slot> slots_;
    std::uint64_t rejoinFrame_;
    std::uint64_t mostFrames_;
    bool historyDone_ = false;
};

}  // namespace lapout
