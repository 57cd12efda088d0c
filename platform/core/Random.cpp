#include "platform/core/Random.h"

namespace lapout {

void Random::Restore(std::uint64_t seed, std::uint64_t draws) {
    engine_.seed(seed);
    // A race draws a few thousand numbers: skipping them costs microseconds.
    engine_.discard(draws);
    seed_ = seed;
    draws_ = draws;
}

std::int32_t Random::Range(std::int32_t lo, std::int32_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t bits = Next();
    while (bits >= limit) bits = Next();
    return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) +
                                     static_cast<std::int64_t>(bits % span));
}

float Random::Range(float lo, float hi) {
    // 2^24 + 1 equally spaced steps from 0 to 1, both ends included.
    constexpr std::uint64_t kSteps = (1u << 24);
    const std::uint64_t k =
        static_cast<std::uint64_t>(Range(0, static_cast<std::int32_t>(kSteps) + 1));
    const float t = static_cast<float>(k) / static_cast<float>(kSteps);
    if (k == kSteps) return hi;
    return lo + t * (hi - lo);
}

}  // namespace lapout
