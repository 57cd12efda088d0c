#pragma once

#include <cstdint>
#include <random>

namespace lapout {

// The engine's seedable generator. The mapping from raw bits to ranges is our
// own (not std::uniform_*_distribution), so a seed gives the same draws with
// every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // Integer in [lo, hi): the upper bound is excluded. An empty range gives lo.
    std::int32_t Range(std::int32_t lo, std::int32_t hi);
    // Float in [lo, hi]: both ends can come up.
    float Range(float lo, float hi);

private:
    std::mt19937_64 engine_;
};

}  // namespace lapout
