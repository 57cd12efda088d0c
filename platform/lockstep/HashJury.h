#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace lapout {

// The server's comparison of the racing machines' state hashes. A frame is
// judged once every machine still racing has sent its hash: when they
// differ, the machines outside the largest group are out of step, as long
// as that group is more than half; a split with no such majority (one
// against one) leaves no machine to trust.
class HashJury {
  public:
    struct Verdict {
        std::uint64_t frame = 0;
        std::uint8_t outOfStep = 0;  // bit per slot
        bool noMajority = false;

        bool operator==(const Verdict&) const = default;
    };

    // Slot `slot`'s hash of `frame`. Frames judged already are ignored: a
    // machine that rejoined hashes again the frames it re-ran.
    void Note(std::uint8_t slot, std::uint64_t frame, std::uint64_t hash);
    // Judges every frame that all slots of `racing` (bit per slot) have
    // hashed, oldest first; returns the frames where they disagreed.
    std::vector<Verdict> Judge(std::uint8_t racing);
    void Clear();

  private:
    // Frames waiting for someone's hash; more than this and the oldest go
    // (a machine that never answers must not grow the server).
    static constexpr std::size_t kMostPending = 64;

    std::map<std::uint64_t, std::map<std::uint8_t, std::uint64_t>> pending_;
    std::uint64_t judgedThrough_ = 0;
};

}  // namespace lapout
