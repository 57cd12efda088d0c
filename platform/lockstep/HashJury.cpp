/*
 * Gathers state hashes by frame and slot, and compares a frame's hashes once every racing slot has
 * one. Note fills the pending map; Judge walks it in ascending frame order, removes what it
 * settles and raises the mark at or below which Note ignores hashes.
 */
#include "platform/lockstep/HashJury.h"

#include <algorithm>
#include <bit>

namespace lapout {

void HashJury::Note(std::uint8_t slot, std::uint64_t frame, std::uint64_t hash) {
    if (frame <= judgedThrough_) return;
    pending_[frame][slot] = hash;
    while (pending_.size() > kMostPending) pending_.erase(pending_.begin());
}

std::vector<HashJury::Verdict> HashJury::Judge(std::uint8_t racing) {
    std::vector<Verdict> verdicts;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& hashes = it->second;
        std::map<std::uint64_t, std::uint8_t> groups;  // hash -> slots holding it
        std::uint8_t reported = 0;
        for (const auto& [slot, hash] : hashes) {
            if (!((racing >> slot) & 1u)) continue;  // gone since: no say
            groups[hash] |= static_cast<std::uint8_t>(1u << slot);
            reported |= static_cast<std::uint8_t>(1u << slot);
        }
        // The frame stays pending; if the missing slot stops racing, a later call with the smaller
        // mask can settle it.
        if (reported != racing) {
            ++it;
            continue;
        }
        judgedThrough_ = std::max(judgedThrough_, it->first);
        if (groups.size() > 1) {
            std::uint8_t largest = 0;
            for (const auto& [hash, slots] : groups)
                if (std::popcount(slots) > std::popcount(largest)) largest = slots;
            // More than half, or nobody: with two equal groups either may be wrong.
            if (2 * std::popcount(largest) <= std::popcount(racing)) {
                verdicts.push_back({it->first, racing, true});
            } else {
                // With racing 0b0111 and slots 0 and 2 agreeing, largest is 0b0101; 2 * 2 exceeds
                // 3, so outOfStep is 0b0010.
                verdicts.push_back({it->first, static_cast<std::uint8_t>(racing & ~largest), false});
            }
        }
        it = pending_.erase(it);
    }
    return verdicts;
}

// The mark goes back too, or a race counting its frames from the start again would have its hashes
// ignored.
void HashJury::Clear() {
    pending_.clear();
    judgedThrough_ = 0;
}

}  // namespace lapout
