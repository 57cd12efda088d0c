/*
 * Packs one slot's presses into 64-bit words: Extend appends frames past through_, Pressed reads
 * one back, and Messages uses it to cut the log into InputLog chunks.
 */
#include "platform/lockstep/PressLog.h"

#include <algorithm>

namespace lapout {

void PressLog::Extend(std::uint64_t through, std::uint64_t presses) {
    if (through <= through_) return;
    if (through > maxFrames_) {
        overflowed_ = true;
        through = maxFrames_;
        if (through <= through_) return;
    }
    words_.resize((through + 63) / 64, 0);
    for (std::uint64_t frame = through_ + 1; frame <= through; ++frame) {
        // With through_ at 3 and `through` at 70, frames 4 to 6 lie 64 or more back and stay zero;
        // the test also keeps the shift below 64.
        const std::uint64_t back = through - frame;
        if (back < 64 && ((presses >> back) & 1u))
            words_[(frame - 1) / 64] |= std::uint64_t{1} << ((frame - 1) % 64);
    }
    through_ = through;
}

bool PressLog::Pressed(std::uint64_t frame) const {
    if (frame == 0 || frame > through_) return false;
    return (words_[(frame - 1) / 64] >> ((frame - 1) % 64)) & 1u;
}

std::vector<InputLog> PressLog::Messages(std::uint8_t slot) const {
    std::vector<InputLog> out;
    for (std::uint64_t first = 1; first <= through_; first += InputLog::kMaxFrames) {
        InputLog log;
        log.slot = slot;
        log.firstFrame = first;
        log.count = static_cast<std::uint16_t>(
            std::min<std::uint64_t>(InputLog::kMaxFrames, through_ - first + 1));
        // Rounded up to whole bytes: 9 frames take 2, the ninth in bit 0 of the second.
        log.presses.assign((log.count + 7u) / 8u, 0);
        for (std::uint16_t k = 0; k < log.count; ++k)
            if (Pressed(first + k)) log.presses[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
        out.push_back(std::move(log));
    }
    return out;
}

void PressLog::Clear() {
    through_ = 0;
    overflowed_ = false;
    words_.clear();
}

}  // namespace lapout
