#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/RoomLimits.h"

namespace lapout {

// When each player's jump presses take effect in a lockstep race, and
// whether the next frame may run. A press made at frame m is applied at
// frame m + D(m) on every machine, the player's own included, where D is the
// input delay in force at m: it starts at the room's delay and changes only
// through an agreed change at its frame. A frame runs only once every slot's
// presses that could land on it are known, so every machine runs every frame
// with the same presses.
//
// Frames are race frames: 1 is the first logic frame after the race's scene
// loaded. Each slot's input arrives as windows of 64 frames that overlap, so
// a lost, repeated or late window changes nothing once another has covered it.
class LockstepSchedule {
  public:
    // An input delay beyond RoomLimits' ceiling is not a delay any network
    // needs: a room that asks for it is refused.
    static constexpr std::uint32_t kMaxDelay = RoomLimits::kMaxInputDelay;

    LockstepSchedule(std::uint8_t slots, std::uint32_t initialDelay);

    std::uint8_t Slots() const { return static_cast<std::uint8_t>(slots_.size()); }

    // Slot `slot`'s input for the 64 frames ending at `throughFrame`: bit i
    // of `pressMask` is frame throughFrame - i. Frames at or below 0 are
    // padding. Only frames not known yet are taken; known frames keep what
    // they have. False for a slot out of range.
    bool Receive(std::uint8_t slot, std::uint64_t throughFrame, std::uint64_t pressMask);
    // This machine's own input for frame `frame`, which must be the frame
    // after the last one it gave.
    void Give(std::uint8_t slot, std::uint64_t frame, bool pressed);
    // From `fromFrame` on the slot makes no presses: its input counts as
    // known and empty. `lastPresses` are its presses of the 64 frames before
    // (bit i: frame fromFrame - 1 - i), as the server relayed them, so frames
    // whose packets were lost here are filled in. Older frames that never
    // arrived count as empty, since nobody will send them again.
    void Leave(std::uint8_t slot, std::uint64_t fromFrame, std::uint64_t lastPresses = 0);
    // The slot that left is back: frames from when it left up to
    // `fromFrame` count as no press, later ones as its player sends them.
    // False (nothing changed) when it had not left, or for a return further
    // away than any race lasts.
    bool Return(std::uint8_t slot, std::uint64_t fromFrame);
    // Presses made from `fromFrame` on are applied `delay` frames later.
    // Returns an error when the change comes too late to be applied the same
    // way everywhere (a frame it moves presses onto or off has already run
    // here) or asks for more than kMaxDelay.
    std::optional<std::string> ChangeDelay(std::uint64_t fromFrame, std::uint32_t delay);

    // The delay for presses made at `madeFrame`.
    std::uint32_t DelayAt(std::uint64_t madeFrame) const;
    // The last frame whose input `slot` is known for, every earlier one included.
    std::uint64_t KnownThrough(std::uint8_t slot) const;
    bool HasLeft(std::uint8_t slot) const { return slots_.at(slot).leftFrom.has_value(); }
    // The latest frame of presses any slot must be known through before
    // `frame` can run: presses made after it land later.
    std::uint64_t NeededThrough(std::uint64_t frame) const;
    // Whether `frame` may run: every slot's input that lands on it is known.
    bool Ready(std::uint64_t frame) const;
    // The slots whose presses land on `frame`, in slot order. Call once
    // Ready(frame) holds, then MarkRun(frame) once it has run.
    std::vector<std::uint8_t> PressesAt(std::uint64_t frame) const;
    // The slots `frame` is waiting for, in slot order (empty when Ready).
    std::vector<std::uint8_t> WaitingFor(std::uint64_t frame) const;
    // `frame` has run here: its presses are spent and may be forgotten.
    void MarkRun(std::uint64_t frame);
    std::uint64_t LastRun() const { return lastRun_; }

    // The 64-frame window ending at `throughFrame` of a slot's own input,
    // as a SlotInputs packet carries it.
    std::uint64_t MaskThrough(std::uint8_t slot, std::uint64_t throughFrame) const;

  private:
    enum class Known : std::uint8_t { No, Empty, Pressed };
    struct SlotState {
        // Frame `base + i` is frames[i]; frames before base are spent.
        std::uint64_t base = 1;
        std::deque<Known> frames;
        std::uint64_t knownThrough = 0;
        std::optional<std::uint64_t> leftFrom;
    };
    struct Change {
        std::uint64_t fromFrame;
        std::uint32_t delay;
    };

    Known At(const SlotState& s, std::uint64_t frame) const;
    void Set(SlotState& s, std::uint64_t frame, Known value);
    void Advance(SlotState& s);
    std::uint32_t LargestDelay() const;

    std::vector<SlotState> slots_;
    std::uint32_t initialDelay_;
    std::vector<Change> changes_;  // by fromFrame
    std::uint64_t lastRun_ = 0;
};

}  // namespace lapout
