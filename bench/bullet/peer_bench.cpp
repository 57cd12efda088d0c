// Our physics side by side with Bullet's: the generated benchmark course
// (bench/CourseGenerator.h) built once in lapout::PhysicsWorld and once in a
// btCollisionWorld, and the same runners driven through both with the same
// per-frame work:
//   - a 0.45 wall ray from the runner's centre along its facing,
//   - a move: 6 u/s along the facing unless the ray hit, gravity added once
//     per frame (0.981 u/s a frame), a 13 u/s jump when the ray hits on the
//     ground,
//   - then, for the whole field, the trigger volumes newly entered; entering
//     a direction trigger turns the runner, so the field keeps running laps.
// Bullet's side uses its own character tools for that: a
// btKinematicCharacterController with a btPairCachingGhostObject per runner
// (a capsule of the runner's width and height: see AddRunner)
// (gravity and the jump given through its own API, the run as its walk
// direction), rayTest for the wall ray and a btGhostObject per trigger whose
// overlaps are checked every frame.
//
// Prints ns per runner-frame for both, their ratio, and the ray hits, trigger
// entries and the share of runners still moving on each side, which show
// that both did the work.
// `--frames=K` measures exactly K frames per side and field size.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/CourseGenerator.h"
#include "bench/FramesFlag.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace lapout;
using bench::PieceKind;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
constexpr float kRunSpeed = 6.0f;
constexpr float kGravityPerFrame = -0.981f;  // world gravity -9.81 x the runner's 0.1
constexpr float kGroundedFallSpeed = -1.0f;
constexpr float kJumpSpeed = 13.0f;
constexpr float kWallRayLength = 0.45f;
// Runner owners sit above every course piece's owner.
constexpr std::uint64_t kRunnerOwnerBase = std::uint64_t{1} << 32;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What a side did while measured, for the summary.
struct SideResult {
    double nsPerRunnerFrame = 0.0;
    double runnerFrames = 0.0;
    std::int64_t rayHits = 0;
    std::int64_t triggerEntries = 0;
    double moving = 0.0;  // share of runners that moved along their lane
};
std::map<int, SideResult> lapoutResults;
std::map<int, SideResult> bulletResults;

// The direction a turn trigger sets, or 0 for triggers that do not turn.
float TurnOf(PieceKind kind) {
    if (kind == PieceKind::TurnRight) return 1.0f;
    if (kind == PieceKind::TurnLeft) return -1.0f;
    return 0.0f;
}

class LapoutField {
  public:
    explicit LapoutField(int runners) {
        for (const bench::CourseLane& lane : bench::GenerateCourse(runners)) {
            for (const bench::CoursePiece& piece : lane.pieces) {
                const auto owner = static_cast<std::uint64_t>(pieceKinds_.size());
                pieceKinds_.push_back(piece.kind);
                if (bench::IsSolid(piece.kind)) {
                    physics_.AddCollider(Aabb::FromCentre(piece.at, piece.size), owner);
                } else {
                    const bench::TriggerVolume v = bench::TriggerVolumeOf(piece);
                    physics_.AddTrigger(Aabb::FromCentre(v.centre, v.size), owner);
                }
            }
            for (Vec3 start : lane.runnerStarts) {
                const std::uint64_t owner = kRunnerOwnerBase + runners_.size();
                runners_.push_back(
                    {physics_.AddCharacter(start, bench::kRunnerSize, owner), owner});
            }
        }
    }

    [[gnu::noinline]] void Frame() {
        for (Runner& r : runners_) {
            const Vec3 at = physics_.CharacterPosition(r.id);
            const bool hit = physics_.Raycast(at, {r.facing, 0.0f, 0.0f}, kWallRayLength, r.owner);
            rayHits_ += hit ? 1 : 0;
            const float vx = hit ? 0.0f : r.facing * kRunSpeed;
            r.vy += kGravityPerFrame;
            if (r.grounded && r.vy < kGroundedFallSpeed) r.vy = kGroundedFallSpeed;
            if (hit && r.grounded) r.vy = kJumpSpeed;
            r.grounded = physics_.MoveCharacter(r.id, {vx * kDt, r.vy * kDt, 0.0f}).grounded;
        }
        physics_.CollectTriggerEntries(entries_);
        triggerEntries_ += static_cast<std::int64_t>(entries_.size());
        for (const TriggerEntry& e : entries_) {
            const float turn = TurnOf(pieceKinds_[e.triggerOwner]);
            if (turn != 0.0f) runners_[e.characterOwner - kRunnerOwnerBase].facing = turn;
        }
    }

    void ResetCounts() { rayHits_ = triggerEntries_ = 0; }
    std::int64_t RayHits() const { return rayHits_; }
    std::int64_t TriggerEntries() const { return triggerEntries_; }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const Runner& r : runners_) xs.push_back(physics_.CharacterPosition(r.id).x);
        return xs;
    }

  private:
    struct Runner {
        BodyId id;
        std::uint64_t owner;
        float facing = 1.0f;
        float vy = 0.0f;
        bool grounded = false;
    };
    PhysicsWorld physics_;
    std::vector<PieceKind> pieceKinds_;  // by owner
    std::vector<Runner> runners_;
    std::vector<TriggerEntry> entries_;
    std::int64_t rayHits_ = 0;
    std::int64_t triggerEntries_ = 0;
};

btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

class BulletField {
  public:
    explicit BulletField(int runners)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs_);
        const int solidMask = btBroadphaseProxy::CharacterFilter | btBroadphaseProxy::DefaultFilter;
        for (const bench::CourseLane& lane : bench::GenerateCourse(runners)) {
            for (const bench::CoursePiece& piece : lane.pieces) {
                if (bench::IsSolid(piece.kind)) {
                    auto& o = objects_.emplace_back(std::make_unique<btCollisionObject>());
                    o->setCollisionShape(&Box(piece.size));
                    o->setWorldTransform(
                        btTransform(btQuaternion::getIdentity(), ToBullet(piece.at)));
                    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, solidMask);
                } else {
                    const bench::TriggerVolume v = bench::TriggerVolumeOf(piece);
                    auto& t = triggers_.emplace_back();
                    t.ghost = std::make_unique<btGhostObject>();
                    t.ghost->setCollisionShape(&Box(v.size));
                    t.ghost->setWorldTransform(
                        btTransform(btQuaternion::getIdentity(), ToBullet(v.centre)));
                    t.ghost->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    t.turn = TurnOf(piece.kind);
                    world_.addCollisionObject(t.ghost.get(), btBroadphaseProxy::SensorTrigger,
                                              btBroadphaseProxy::CharacterFilter);
                }
            }
            for (Vec3 start : lane.runnerStarts) AddRunner(start);
        }
        for (std::size_t i = 0; i < runners_.size(); ++i)
            runners_[i].ghost->setUserIndex(static_cast<int>(i));
        world_.computeOverlappingPairs();
    }

    ~BulletField() {
        for (Runner& r : runners_) world_.removeCollisionObject(r.ghost.get());
        for (Trigger& t : triggers_) world_.removeCollisionObject(t.ghost.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    [[gnu::noinline]] void Frame() {
        for (Runner& r : runners_) {
            const btVector3 at = r.ghost->getWorldTransform().getOrigin();
            const btVector3 to = at + btVector3(r.facing * kWallRayLength, 0.0f, 0.0f);
            btCollisionWorld::ClosestRayResultCallback ray(at, to);
            ray.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
            ray.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
            world_.rayTest(at, to, ray);
            const bool hit = ray.hasHit();
            rayHits_ += hit ? 1 : 0;
            const float vx = hit ? 0.0f : r.facing * kRunSpeed;
            r.controller->setWalkDirection(btVector3(vx * kDt, 0.0f, 0.0f));
            if (hit && r.controller->onGround())
                r.controller->jump(btVector3(0.0f, kJumpSpeed, 0.0f));
            r.controller->updateAction(&world_, kDt);
            // What a dynamics world's step does for every moved object.
            world_.updateSingleAabb(r.ghost.get());
        }
        world_.computeOverlappingPairs();

        // Entries: runner-trigger overlaps now that were not there last frame.
        // The ghost lists come from the broadphase's padded boxes, so each
        // candidate is confirmed against the exact boxes.
        overlaps_.clear();
        for (std::size_t t = 0; t < triggers_.size(); ++t) {
            btGhostObject& ghost = *triggers_[t].ghost;
            btVector3 tMin, tMax;
            ghost.getCollisionShape()->getAabb(ghost.getWorldTransform(), tMin, tMax);
            for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
                const btCollisionObject* other = ghost.getOverlappingObject(i);
                btVector3 rMin, rMax;
                other->getCollisionShape()->getAabb(other->getWorldTransform(), rMin, rMax);
                if (TestAabbAgainstAabb2(tMin, tMax, rMin, rMax)) {
                    overlaps_.push_back({other->getUserIndex(), static_cast<int>(t)});
                }
            }
        }
        std::sort(overlaps_.begin(), overlaps_.end());
        entries_.clear();
        std::set_difference(overlaps_.begin(), overlaps_.end(), previous_.begin(), previous_.end(),
                            std::back_inserter(entries_));
        triggerEntries_ += static_cast<std::int64_t>(entries_.size());
        for (const auto& [runner, trigger] : entries_) {
            const float turn = triggers_[static_cast<std::size_t>(trigger)].turn;
            if (turn != 0.0f) runners_[static_cast<std::size_t>(runner)].facing = turn;
        }
        std::swap(overlaps_, previous_);
    }

    void ResetCounts() { rayHits_ = triggerEntries_ = 0; }
    std::int64_t RayHits() const { return rayHits_; }
    std::int64_t TriggerEntries() const { return triggerEntries_; }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const Runner& r : runners_) xs.push_back(r.ghost->getWorldTransform().getOrigin().x());
        return xs;
    }

  private:
    struct Runner {
        std::unique_ptr<btPairCachingGhostObject> ghost;
        std::unique_ptr<btKinematicCharacterController> controller;
        float facing = 1.0f;
    };
    struct Trigger {
        std::unique_ptr<btGhostObject> ghost;
        float turn = 0.0f;
    };

    // One shape per distinct size, as a Bullet user would share them.
    btBoxShape& Box(Vec3 size) {
        const Vec3 half = size * 0.5f;
        for (auto& s : shapes_) {
            const btVector3 h = s->getHalfExtentsWithMargin();
            if (h.x() == half.x && h.y() == half.y && h.z() == half.z) return *s;
        }
        return *shapes_.emplace_back(std::make_unique<btBoxShape>(ToBullet(half)));
    }

    void AddRunner(Vec3 start) {
        Runner& r = runners_.emplace_back();
        r.ghost = std::make_unique<btPairCachingGhostObject>();
        // The capsule Bullet's controller is made for, as wide and tall as our
        // box: with a box, its runners rest sunk into box floors and a tenth
        // of them catch on floor seams within a few laps.
        static btCapsuleShape shape(bench::kRunnerSize.x * 0.5f,
                                    bench::kRunnerSize.y - bench::kRunnerSize.x);
        r.ghost->setCollisionShape(&shape);
        r.ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(start)));
        r.ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        // A step lower than a hurdle, so hurdles are jumped, not climbed.
        r.controller = std::make_unique<btKinematicCharacterController>(
            r.ghost.get(), &shape, 0.05f, btVector3(0.0f, 1.0f, 0.0f));
        // Bullet takes gravity per second: the same 0.981 u/s a frame at 60 fps.
        r.controller->setGravity(btVector3(0.0f, kGravityPerFrame / kDt, 0.0f));
        r.controller->setFallSpeed(1000.0f);
        world_.addCollisionObject(
            r.ghost.get(), btBroadphaseProxy::CharacterFilter,
            btBroadphaseProxy::StaticFilter | btBroadphaseProxy::SensorTrigger);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btGhostPairCallback ghostPairs_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Trigger> triggers_;
    std::vector<Runner> runners_;
    std::vector<std::pair<int, int>> overlaps_;  // (runner, trigger), sorted
    std::vector<std::pair<int, int>> previous_;
    std::vector<std::pair<int, int>> entries_;
    std::int64_t rayHits_ = 0;
    std::int64_t triggerEntries_ = 0;
};

template <typename Field>
void RunSide(benchmark::State& state, std::map<int, SideResult>& results) {
    const int runners = static_cast<int>(state.range(0));
    Field field(runners);
    for (int i = 0; i < kWarmUpFrames; ++i) field.Frame();
    field.ResetCounts();
    const std::vector<float> before = field.Xs();
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) field.Frame();
    const double cpu = ThreadCpuSeconds() - cpuStart;

    SideResult r;
    r.runnerFrames = static_cast<double>(state.iterations()) * runners;
    r.nsPerRunnerFrame = cpu * 1e9 / r.runnerFrames;
    r.rayHits = field.RayHits();
    r.triggerEntries = field.TriggerEntries();
    const std::vector<float> after = field.Xs();
    for (std::size_t i = 0; i < before.size(); ++i) r.moving += after[i] != before[i] ? 1.0 : 0.0;
    r.moving /= static_cast<double>(before.size());
    results[runners] = r;
    state.SetItemsProcessed(static_cast<std::int64_t>(r.runnerFrames));
    state.counters["ns_per_runner_frame"] = benchmark::Counter(r.nsPerRunnerFrame);
    state.counters["ray_hits"] = benchmark::Counter(static_cast<double>(r.rayHits));
    state.counters["trigger_entries"] = benchmark::Counter(static_cast<double>(r.triggerEntries));
    state.counters["moving"] = benchmark::Counter(r.moving);
}

void BM_LapoutPhysicsFrame(benchmark::State& state) {
    RunSide<LapoutField>(state, lapoutResults);
}
void BM_BulletPhysicsFrame(benchmark::State& state) {
    RunSide<BulletField>(state, bulletResults);
}

// Per 1,000 runner-frames, so that sides measured for different frame counts compare.
double PerThousand(double count, double runnerFrames) {
    return count * 1000.0 / runnerFrames;
}

void PrintSummary() {
    std::printf("\n%8s %14s %14s %8s   %-24s %-24s %-24s\n", "runners", "lapout ns/rf",
                "bullet ns/rf", "ratio", "ray hits /1k rf (l, b)", "entries /1k rf (l, b)",
                "moving (l, b)");
    for (const auto& [runners, l] : lapoutResults) {
        const auto b = bulletResults.find(runners);
        if (b == bulletResults.end()) continue;
        const SideResult& r = b->second;
        std::printf(
            "%8d %14.1f %14.1f %7.1fx   %10.1f %10.1f    %10.2f %10.2f    %10.2f %10.2f\n", runners,
            l.nsPerRunnerFrame, r.nsPerRunnerFrame, r.nsPerRunnerFrame / l.nsPerRunnerFrame,
            PerThousand(static_cast<double>(l.rayHits), l.runnerFrames),
            PerThousand(static_cast<double>(r.rayHits), r.runnerFrames),
            PerThousand(static_cast<double>(l.triggerEntries), l.runnerFrames),
            PerThousand(static_cast<double>(r.triggerEntries), r.runnerFrames), l.moving, r.moving);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::int64_t frames = 0;
    if (const int status = lapout::bench::InitializeBenchmarks(argc, argv, frames); status != 0)
        return status;
    for (auto [name, fn] : {std::pair{"BM_LapoutPhysicsFrame", &BM_LapoutPhysicsFrame},
                            std::pair{"BM_BulletPhysicsFrame", &BM_BulletPhysicsFrame}}) {
        auto* bm = benchmark::RegisterBenchmark(name, fn);
        bm->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
        if (frames > 0) bm->Iterations(frames);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
