// Trigger entries against a brute-force model: after any mix of moves,
// placements, resizes, enabling and disabling, additions and removals of
// controllers and triggers, each collection must report exactly the pairs a
// scan of every enabled controller against every enabled trigger finds newly
// overlapping, in creation order. The world keeps only per-controller lists of
// nearby triggers with an inside flag each, refilled as things change, so a
// flag lost or carried to the wrong trigger shows here as a lost or repeated
// entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace lapout {
namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;  // (controller owner, trigger owner)

struct Tracked {
    BodyId id;
    std::uint64_t owner;
    bool enabled = true;
    std::set<std::uint64_t> inside;  // controllers: triggers overlapped at the last collection
};

class TriggerModel {
  public:
    explicit TriggerModel(std::uint32_t seed) : rng_(seed) {
        // A floor, so some moves are blocked and slide.
        physics_.AddCollider({{-5.0f, -1.0f, -1.0f}, {25.0f, 0.0f, 1.0f}}, NextOwner());
    }

    void Step() {
        const int op = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (op < 30 && !controllers_.empty()) {
            physics_.MoveCharacter(Any(controllers_).id,
                                   {Uniform(-1.5f, 1.5f), Uniform(-1.0f, 1.0f), 0.0f});
        } else if (op < 36 && !controllers_.empty()) {
            physics_.SetCharacterPosition(Any(controllers_).id, RandomPoint());
        } else if (op < 40 && !controllers_.empty()) {
            physics_.SetCharacterSize(Any(controllers_).id,
                                      {Uniform(0.2f, 1.5f), Uniform(0.2f, 2.0f), 0.6f});
        } else if (op < 45 && !controllers_.empty()) {
            Tracked& c = Any(controllers_);
            c.enabled = !c.enabled;
            physics_.SetEnabled(c.id, c.enabled);
            if (!c.enabled) c.inside.clear();
        } else if (op < 52) {
            const std::uint64_t owner = NextOwner();
            controllers_.push_back(
                {physics_.AddCharacter(RandomPoint(), {0.6f, 1.0f, 0.6f}, owner), owner, true, {}});
        } else if (op < 55 && controllers_.size() > 1) {
            const std::size_t i = Index(controllers_);
            physics_.Remove(controllers_[i].id);
            controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op < 61) {
            const std::uint64_t owner = NextOwner();
            triggers_.push_back({physics_.AddTrigger(RandomBox(), owner), owner, true, {}});
        } else if (op < 64 && !triggers_.empty()) {
            const std::size_t i = Index(triggers_);
            physics_.Remove(triggers_[i].id);
            triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op < 68 && !triggers_.empty()) {
            physics_.SetBox(Any(triggers_).id, RandomBox());
        } else if (op < 71 && !triggers_.empty()) {
            Tracked& t = Any(triggers_);
            t.enabled = !t.enabled;
            physics_.SetEnabled(t.id, t.enabled);
        } else {
            CollectAndCompare();
        }
    }

    void CollectAndCompare() {
        std::vector<TriggerEntry> entries;
        physics_.CollectTriggerEntries(entries);
        std::vector<Pair> got;
        for (const TriggerEntry& e : entries) got.emplace_back(e.characterOwner, e.triggerOwner);
        ASSERT_EQ(got, Expected()) << "collection " << collections_;
        ++collections_;
    }

    int collections() const { return collections_; }

  private:
    // Both lists are kept in creation order, which is the order entries take.
    std::vector<Pair> Expected() {
        std::vector<Pair> out;
        for (Tracked& c : controllers_) {
            if (!c.enabled) continue;
            const Aabb box = physics_.BoxOf(c.id);
            std::set<std::uint64_t> now;
            for (const Tracked& t : triggers_) {
                if (!t.enabled || !physics_.BoxOf(t.id).Overlaps(box)) continue;
                now.insert(t.owner);
                if (c.inside.count(t.owner) == 0) out.emplace_back(c.owner, t.owner);
            }
            c.inside = std::move(now);
        }
        return out;
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    Vec3 RandomPoint() { return {Uniform(0.0f, 20.0f), Uniform(0.5f, 4.0f), 0.0f}; }
    Aabb RandomBox() {
        const Vec3 at = RandomPoint();
        return {at, at + Vec3{Uniform(0.1f, 4.0f), Uniform(0.1f, 3.0f), 1.0f}};
    }
    std::size_t Index(const std::vector<Tracked>& list) {
        return std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng_);
    }
    Tracked& Any(std::vector<Tracked>& list) { return list[Index(list)]; }
    std::uint64_t NextOwner() { return ++lastOwner_; }

    PhysicsWorld physics_;
    std::mt19937 rng_;
    std::vector<Tracked> controllers_;
    std::vector<Tracked> triggers_;
    std::uint64_t lastOwner_ = 0;
    int collections_ = 0;
};

TEST(TriggerEntryPropertyTest, AgreesWithABruteForceScanOverRandomOperations) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        TriggerModel model(seed);
        for (int step = 0; step < 4000; ++step) {
            model.Step();
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(model.collections(), 500);
    }
}

}  // namespace
}  // namespace lapout
