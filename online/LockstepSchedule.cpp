#include "online/LockstepSchedule.h"

#include <algorithm>
#include <limits>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

namespace {

// A slot can be ahead of this machine by its input delay and what is in
// flight, never by thousands of frames: input further ahead is not kept, so
// a bad packet cannot make the schedule grow without bound.
constexpr std::uint64_t kAheadAllowance = 256;
// Frames kept behind the last one run: the ones a packet repeats, with room.
constexpr std::uint64_t kKeptBehind = RoomCodec::kInputFrames + 16;
constexpr std::uint64_t kWindow = RoomCodec::kInputFrames;
// A player away longer than the longest race (an hour at 60 Hz) is no
// return the schedule takes: it would only hold frames nobody runs.
constexpr std::uint64_t kMostFramesAway = 3600 * 60;

}  // namespace

LockstepSchedule::LockstepSchedule(std::uint8_t slots, std::uint32_t initialDelay)
    : slots_(slots), initialDelay_(std::min(initialDelay, kMaxDelay)) {}

LockstepSchedule::Known LockstepSchedule::At(const SlotState& s, std::uint64_t frame) const {
    if (s.leftFrom && frame >= *s.leftFrom) return Known::Empty;
    if (frame < s.base) return Known::Empty;  // spent
    const std::uint64_t i = frame - s.base;
    return i < s.frames.size() ? s.frames[i] : Known::No;
}

void LockstepSchedule::Set(SlotState& s, std::uint64_t frame, Known value) {
    if (frame < s.base) return;
    const std::uint64_t i = frame - s.base;
    if (i >= s.frames.size()) s.frames.resize(i + 1, Known::No);
    if (s.frames[i] == Known::No) s.frames[i] = value;
}

void LockstepSchedule::Advance(SlotState& s) {
    while (At(s, s.knownThrough + 1) != Known::No) {
        ++s.knownThrough;
        // A slot that left is known for ever: stop at its last frame.
        if (s.leftFrom && s.knownThrough + 1 >= *s.leftFrom) break;
    }
}

bool LockstepSchedule::Receive(std::uint8_t slot, std::uint64_t throughFrame,
                               std::uint64_t pressMask) {
    if (slot >= slots_.size()) return false;
    SlotState& s = slots_[slot];
    const std::uint64_t limit = lastRun_ + LargestDelay() + kAheadAllowance;
    if (throughFrame > limit) return false;
    for (std::uint64_t i = 0; i < kWindow && i < throughFrame; ++i) {
        const std::uint64_t frame = throughFrame - i;
        if (s.leftFrom && frame >= *s.leftFrom) continue;
        Set(s, frame, (pressMask >> i) & 1u ? Known::Pressed : Known::Empty);
    }
    Advance(s);
    return true;
}

void LockstepSchedule::Give(std::uint8_t slot, std::uint64_t frame, bool pressed) {
    SlotState& s = slots_.at(slot);
    Set(s, frame, pressed ? Known::Pressed : Known::Empty);
    Advance(s);
}

void LockstepSchedule::Leave(std::uint8_t slot, std::uint64_t fromFrame,
                             std::uint64_t lastPresses) {
    if (slot >= slots_.size()) return;
    SlotState& s = slots_[slot];
    // Never earlier than a frame already taken as known: what ran here stays.
    const std::uint64_t from = std::max<std::uint64_t>(fromFrame, 1);
    // Like any input, nothing beyond what a live player can have made.
    const std::uint64_t limit = lastRun_ + LargestDelay() + kAheadAllowance;
    if (!s.leftFrom && from - 1 <= limit) {
        for (std::uint64_t i = 0; i < 64 && i + 1 < from; ++i)
            Set(s, from - 1 - i, (lastPresses >> i) & 1u ? Known::Pressed : Known::Empty);
        Advance(s);
    }
    if (!s.leftFrom || from < *s.leftFrom) s.leftFrom = from;
}

bool LockstepSchedule::Return(std::uint8_t slot, std::uint64_t fromFrame) {
    if (slot >= slots_.size()) return false;
    SlotState& s = slots_[slot];
    if (!s.leftFrom || fromFrame < *s.leftFrom || fromFrame - *s.leftFrom > kMostFramesAway)
        return false;
    const std::uint64_t away = *s.leftFrom;
    s.leftFrom.reset();
    for (std::uint64_t frame = away; frame < fromFrame; ++frame) Set(s, frame, Known::Empty);
    Advance(s);
    return true;
}

std::uint32_t LockstepSchedule::DelayAt(std::uint64_t madeFrame) const {
    std::uint32_t delay = initialDelay_;
    for (const Change& c : changes_) {
        if (c.fromFrame > madeFrame) break;
        delay = c.delay;
    }
    return delay;
}

std::uint32_t LockstepSchedule::LargestDelay() const {
    std::uint32_t largest = initialDelay_;
    for (const Change& c : changes_) largest = std::max(largest, c.delay);
    return largest;
}

std::optional<std::string> LockstepSchedule::ChangeDelay(std::uint64_t fromFrame,
                                                         std::uint32_t delay) {
    if (delay > kMaxDelay) {
        return "the room asked for an input delay of " + std::to_string(delay) +
               " frames (at most " + std::to_string(kMaxDelay) + ")";
    }
    const std::uint32_t before = DelayAt(fromFrame);
    if (before == delay) return std::nullopt;
    // The first frame whose presses the change can move is fromFrame plus
    // the smaller of the two delays; once that frame has run here, other
    // machines may have run it differently.
    const std::uint64_t firstMoved = fromFrame + std::min(before, delay);
    if (lastRun_ >= firstMoved) {
        return "the room changed the input delay from frame " + std::to_string(fromFrame) +
               ", but frame " + std::to_string(lastRun_) + " had already run here";
    }
    auto at = std::find_if(changes_.begin(), changes_.end(),
                           [&](const Change& c) { return c.fromFrame >= fromFrame; });
    if (at != changes_.end() && at->fromFrame == fromFrame) {
        at->delay = delay;
    } else {
        changes_.insert(at, {fromFrame, delay});
    }
    return std::nullopt;
}

std::uint64_t LockstepSchedule::KnownThrough(std::uint8_t slot) const {
    const SlotState& s = slots_.at(slot);
    return s.leftFrom ? std::numeric_limits<std::uint64_t>::max() : s.knownThrough;
}

std::uint64_t LockstepSchedule::NeededThrough(std::uint64_t frame) const {
    const std::uint64_t span = LargestDelay();
    const std::uint64_t lowest = frame > span ? frame - span : 1;
    for (std::uint64_t m = frame; m >= lowest && m >= 1; --m) {
        if (m + DelayAt(m) <= frame) return m;
    }
    return lowest > 1 ? lowest - 1 : 0;
}

bool LockstepSchedule::Ready(std::uint64_t frame) const {
    const std::uint64_t needed = NeededThrough(frame);
    for (std::uint8_t slot = 0; slot < slots_.size(); ++slot) {
        if (KnownThrough(slot) < needed) return false;
    }
    return true;
}

std::vector<std::uint8_t> LockstepSchedule::WaitingFor(std::uint64_t frame) const {
    std::vector<std::uint8_t> out;
    const std::uint64_t needed = NeededThrough(frame);
    for (std::uint8_t slot = 0; slot < slots_.size(); ++slot) {
        if (KnownThrough(slot) < needed) out.push_back(slot);
    }
    return out;
}

std::vector<std::uint8_t> LockstepSchedule::PressesAt(std::uint64_t frame) const {
    std::vector<std::uint8_t> out;
    const std::uint64_t span = LargestDelay();
    const std::uint64_t lowest = frame > span ? frame - span : 1;
    for (std::uint8_t slot = 0; slot < slots_.size(); ++slot) {
        for (std::uint64_t m = lowest; m <= frame; ++m) {
            if (m + DelayAt(m) == frame && At(slots_[slot], m) == Known::Pressed) {
                out.push_back(slot);
                break;
            }
        }
    }
    return out;
}

void LockstepSchedule::MarkRun(std::uint64_t frame) {
    lastRun_ = std::max(lastRun_, frame);
    const std::uint64_t keepFrom =
        lastRun_ > LargestDelay() + kKeptBehind ? lastRun_ - LargestDelay() - kKeptBehind : 1;
    for (SlotState& s : slots_) {
        while (s.base < keepFrom && !s.frames.empty() && s.frames.front() != Known::No) {
            s.frames.pop_front();
            ++s.base;
        }
    }
}

std::uint64_t LockstepSchedule::MaskThrough(std::uint8_t slot, std::uint64_t throughFrame) const {
    const SlotState& s = slots_.at(slot);
    std::uint64_t mask = 0;
    for (std::uint64_t i = 0; i < kWindow && i < throughFrame; ++i) {
        if (At(s, throughFrame - i) == Known::Pressed) mask |= std::uint64_t{1} << i;
    }
    return mask;
}

}  // namespace lapout
