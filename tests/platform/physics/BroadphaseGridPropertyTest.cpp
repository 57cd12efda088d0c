// The grid against a brute-force scan: every query must return exactly the
// boxes a scan finds, in slot order, whichever path the grid takes (the flat
// area, hash-map cells far outside it, the oversized list, the whole-grid scan
// for huge regions) and however the flat area grew on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BroadphaseGrid.h"

namespace lapout {
namespace {

using Slots = std::vector<std::uint32_t>;

struct Cluster {
    float x, y;    // lower corner
    float extent;  // boxes start within this distance of it
};

class GridModel {
  public:
    GridModel(float cellSize, std::uint32_t seed) : grid_(cellSize), rng_(seed) {}

    Aabb RandomBox(const Cluster& c, float maxSize) {
        const float x = c.x + Uniform(0.0f, c.extent);
        const float y = c.y + Uniform(0.0f, c.extent);
        const float z = Uniform(-2.0f, 2.0f);
        // Some flat boxes: zero size on an axis still counts as touching.
        const float w = Chance(0.1) ? 0.0f : Uniform(0.0f, maxSize);
        const float h = Chance(0.1) ? 0.0f : Uniform(0.0f, maxSize);
        return {{x, y, z}, {x + w, y + h, z + Uniform(0.0f, 2.0f)}};
    }

    void Toggle(std::uint32_t slot, const Aabb& box) {
        if (grid_.Holds(slot)) {
            grid_.Remove(slot);
            boxes_.erase(slot);
        } else {
            grid_.Insert(slot, box);
            boxes_[slot] = box;
        }
        ASSERT_EQ(grid_.Holds(slot), boxes_.count(slot) == 1);
    }

    void RemoveAll() {
        for (const auto& [slot, box] : boxes_) grid_.Remove(slot);
        boxes_.clear();
    }

    void CheckQuery(const Aabb& region, const std::string& what) {
        Slots expected;
        for (const auto& [slot, box] : boxes_) {  // std::map: ascending slots
            if (box.OverlapsOrTouches(region)) expected.push_back(slot);
        }
        Slots got{12345};  // replaced, not appended to
        grid_.Query(region, got);
        ASSERT_EQ(got, expected) << what << " region (" << region.min.x << ", " << region.min.y
                                 << ", " << region.min.z << ")-(" << region.max.x << ", "
                                 << region.max.y << ", " << region.max.z << ")";
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    std::uint32_t Pick(std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_);
    }

  private:
    BroadphaseGrid grid_;
    std::mt19937 rng_;
    std::map<std::uint32_t, Aabb> boxes_;
};

TEST(BroadphaseGridPropertyTest, AgreesWithABruteForceScanOverRandomAddsRemovesAndQueries) {
    // With unit cells the flat area (at most 2^18 cells) cannot span these
    // clusters, so the far ones live in hash-map cells; the middle one is
    // close enough that the flat area may grow over it as boxes arrive.
    const std::vector<Cluster> clusters = {
        {0.0f, 0.0f, 60.0f},             // the course
        {-40.0f, 300.0f, 30.0f},         // near enough to be taken in, maybe
        {90000.0f, -5000.0f, 40.0f},     // far off
        {-700000.0f, 700000.0f, 20.0f},  // farther off
    };
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GridModel model(1.0f, seed);
        constexpr std::uint32_t kSlots = 160;
        for (int step = 0; step < 1500; ++step) {
            const Cluster& c = clusters[model.Pick(static_cast<std::uint32_t>(clusters.size()))];
            if (model.Chance(0.45)) {
                // Mostly small boxes; now and then one over more cells than a
                // box may take (the oversized list).
                const float maxSize = model.Chance(0.05) ? 3000.0f : 6.0f;
                model.Toggle(model.Pick(kSlots), model.RandomBox(c, maxSize));
                if (::testing::Test::HasFatalFailure()) return;
                continue;
            }
            // Regions of a few cells, and now and then one over more than
            // kMaxQueryCells cells (the whole-grid scan).
            const bool huge = model.Chance(0.05);
            const Aabb region = model.RandomBox(c, huge ? 2000.0f : 12.0f);
            model.CheckQuery(region, huge ? "huge" : "small");
            if (::testing::Test::HasFatalFailure()) return;
        }
        // Everything at once, and nothing after all is removed.
        const Aabb everything{{-1e7f, -1e7f, -10.0f}, {1e7f, 1e7f, 10.0f}};
        model.CheckQuery(everything, "everything");
        model.RemoveAll();
        model.CheckQuery(everything, "emptied");
        for (const Cluster& c : clusters) model.CheckQuery(model.RandomBox(c, 12.0f), "emptied");
    }
}

}  // namespace
}  // namespace lapout
