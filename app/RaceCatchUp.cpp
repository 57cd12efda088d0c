/*
 * Collects each slot's input by frame, from log pieces and live windows in whatever order they
 * come, and passes it on to the schedule. Both Add overloads store through Set, Feed reads only up
 * to a slot's contiguous count, and Done tells when nothing stored is left to pass on. Frames
 * count from 1.
 */
#include "app/RaceCatchUp.h"

#include <algorithm>

#include "online/LockstepSchedule.h"
#include "platform/lockstep/RoomCodec.h"
#include "platform/replay/Replay.h"

namespace lapout {

RaceCatchUp::RaceCatchUp(std::uint8_t slots, std::uint64_t rejoinFrame, double fps)
    : slots_(slots), rejoinFrame_(rejoinFrame), mostFrames_(Replay::MaxFrames(fps)) {}

void RaceCatchUp::Set(Slot& slot, std::uint64_t frame, bool pressed) {
    if (frame == 0 || frame > mostFrames_) return;
    if (slot.frames.size() < frame) slot.frames.resize(frame, Known::No);
    Known& known = slot.frames[frame - 1];
    // The first answer for a frame stays, so overlapping windows and logs change nothing.
    if (known == Known::No) known = pressed ? Known::Pressed : Known::Empty;
    // With frames 1, 2 and 4 known, contiguous is 2. Once 3 arrives it moves on to 4.
    while (slot.contiguous < slot.frames.size() && slot.frames[slot.contiguous] != Known::No)
        ++slot.contiguous;
}

bool RaceCatchUp::Add(const InputLog& log) {
    if (log.slot >= slots_.size() || log.firstFrame + log.count > mostFrames_) return false;
    // Eight frames to a byte, lowest bit first: k = 10 is bit 2 of presses[1].
    for (std::uint16_t k = 0; k < log.count; ++k)
        Set(slots_[log.slot], log.firstFrame + k, (log.presses[k / 8] >> (k % 8)) & 1u);
    return true;
}

void RaceCatchUp::Add(std::uint8_t slot, std::uint64_t throughFrame, std::uint64_t pressMask) {
    if (slot >= slots_.size() || throughFrame > mostFrames_) return;
    // Bit 0 is throughFrame itself and higher bits go back in time. The second bound stops at
    // frame 1.
    for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < throughFrame; ++i)
        Set(slots_[slot], throughFrame - i, (pressMask >> i) & 1u);
}

void RaceCatchUp::Feed(LockstepSchedule& schedule, std::uint64_t frame) const {
    // With 500 contiguous frames and frame = 100, through is 163 and the mask covers frames 100 to
    // 163, so no frame still to run is skipped.
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        const Slot& slot = slots_[s];
        // Only frames known here: a window says every frame in it is known.
        const std::uint64_t through =
            std::min<std::uint64_t>(slot.contiguous, frame + RoomCodec::kInputFrames - 1);
        if (through == 0) continue;
        std::uint64_t mask = 0;
        for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < through; ++i)
            if (slot.frames[through - i - 1] == Known::Pressed) mask |= std::uint64_t{1} << i;
        schedule.Receive(static_cast<std::uint8_t>(s), through, mask);
    }
}

std::uint64_t RaceCatchUp::Window(std::uint8_t slot, std::uint64_t throughFrame) const {
    if (slot >= slots_.size()) return 0;
    const std::vector<Known>& frames = slots_[slot].frames;
    std::uint64_t mask = 0;
    for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < throughFrame; ++i) {
        const std::uint64_t frame = throughFrame - i;
        if (frame <= frames.size() && frames[frame - 1] == Known::Pressed)
            mask |= std::uint64_t{1} << i;
    }
    return mask;
}

bool RaceCatchUp::Done(std::uint64_t nextFrame) const {
    if (nextFrame < rejoinFrame_) return false;
    // The last Feed, before frame nextFrame - 1 ran, handed over frames up to
    // nextFrame + 62: nothing may be stored past that, nor past a gap.
    return std::all_of(slots_.begin(), slots_.end(), [&](const Slot& slot) {
        // For nextFrame = 200 the limit is 262: a slot with 262 frames and no gap is finished, one
        // with 263 is not.
        return slot.frames.size() <=
               std::min<std::uint64_t>(slot.contiguous, nextFrame + RoomCodec::kInputFrames - 2);
    });
}

}  // namespace lapout
