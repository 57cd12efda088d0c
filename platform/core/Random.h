#pragma once

#include <cstdint>
#include <random>

namespace lapout {

// The engine's seedable generator. The mapping from raw bits to ranges is our
// own (not std::uniform_*_distribution), so a seed gives the same draws with
// every standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed), seed_(seed) {}
    void Seed(std::uint64_t seed) { Restore(seed, 0); }

    // Where the sequence stands: the seed and how many raw draws were taken
    // since. A replay starts its race from the same place with Restore.
    std::uint64_t SeedValue() const { return seed_; }
    std::uint64_t Draws() const { return draws_; }
    void Restore(std::uint64_t seed, std::uint64_t draws);

    // Integer in [lo, hi): the upper bound is excluded. An empty range gives lo.
    std::int32_t Range(std::int32_t lo, std::int32_t hi);
    // Float in [lo, hi]: both ends can come up.
    float Range(float lo, float hi);

  private:
    std::uint64_t Next() {
        ++draws_;
        return engine_();
    }

    std::mt19937_64 engine_;
    std::uint64_t seed_;
    std::uint64_t draws_ = 0;
};

}  // namespace lapout
