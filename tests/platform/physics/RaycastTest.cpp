#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "PhysicsCourseFixture.h"

namespace lapout::test {
namespace {

using RaycastTest = PhysicsCourseFixture;

constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};

// The runner's wall check: a 0.45 ray from its centre along its facing.
TEST_F(RaycastTest, WallCheckRayHitsAWallWithinReachOnly) {
    Wall(3.0f, 0.0f, 5.0f);   // left face at 3
    Wall(-3.2f, 0.0f, 5.0f);  // right face at -3
    struct Case {
        float centreX;
        Vec3 facing;
        bool hits;
    };
    const Case cases[] = {
        {3.0f - 0.4f, kRight, true},  {3.0f - 0.5f, kRight, false}, {-3.0f + 0.4f, kLeft, true},
        {-3.0f + 0.5f, kLeft, false}, {3.0f - 0.4f, kLeft, false},  // facing away from the near
                                                                    // wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "centre x " << c.centreX << " facing " << c.facing.x);
        EXPECT_EQ(world.Raycast({c.centreX, 1.0f, 0.0f}, c.facing, 0.45f), c.hits);
    }
}

TEST_F(RaycastTest, NearestHitReportsDistancePointAndOwner) {
    const BodyId far = Wall(6.0f, 0.0f, 5.0f);
    const BodyId near = Wall(2.0f, 0.0f, 5.0f);
    const std::optional<RayHit> hit = world.CastRay({0.0f, 1.0f, 0.0f}, kRight, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, near);
    EXPECT_EQ(hit->owner, world.OwnerOf(near));
    EXPECT_FLOAT_EQ(hit->distance, 2.0f);
    EXPECT_EQ(hit->point, (Vec3{2.0f, 1.0f, 0.0f}));
    EXPECT_EQ(world.CastRay({0.0f, 1.0f, 0.0f}, kRight, 10.0f, world.OwnerOf(near))->body, far);
}

TEST_F(RaycastTest, HitExactlyAtMaxDistanceCountsAndZeroDistanceReachesNothingAhead) {
    Wall(1.0f, 0.0f, 5.0f);
    EXPECT_TRUE(world.Raycast({0.5f, 1.0f, 0.0f}, kRight, 0.5f));
    EXPECT_FALSE(world.Raycast({0.5f, 1.0f, 0.0f}, kRight, 0.0f));
}

TEST_F(RaycastTest, RaysSeeEnabledCollidersOnly) {
    const BodyId wall = Wall(2.0f, 0.0f, 5.0f);
    Trigger(0.5f, 1.0f, 0.0f, 5.0f);
    Runner(1.2f, 1.0f);
    const Vec3 origin{0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(world.CastRay(origin, kRight, 5.0f)->distance,
                    2.0f);  // trigger, runner ignored
    world.SetEnabled(wall, false);
    EXPECT_FALSE(world.Raycast(origin, kRight, 5.0f));
    world.SetEnabled(wall, true);
    EXPECT_TRUE(world.Raycast(origin, kRight, 5.0f));
    world.Remove(wall);
    EXPECT_FALSE(world.Raycast(origin, kRight, 5.0f));
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    world.AddCollider({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}, 1);
    const BodyId wall = Wall(3.0f, -1.0f, 1.0f);
    EXPECT_EQ(world.CastRay({0.0f, 0.0f, 0.0f}, kRight, 5.0f)->body, wall);
}

TEST_F(RaycastTest, DirectionIsNormalisedAndDiagonalRaysWork) {
    Wall(2.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(world.CastRay({0.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 5.0f)->distance, 2.0f);
    const std::optional<RayHit> down = world.CastRay({0.0f, 3.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(down->point.x, 2.0f, 1e-5f);
    EXPECT_NEAR(down->point.y, 1.0f, 1e-5f);
}

TEST_F(RaycastTest, LongRayFindsAWallManyCellsAway) {
    Wall(300.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(world.CastRay({0.0f, 1.0f, 0.0f}, kRight, 1000.0f)->distance, 300.0f);
    EXPECT_FLOAT_EQ(world.CastRay({0.0f, 1.0f, 0.0f}, kRight, 1e7f)->distance, 300.0f);
}

TEST_F(RaycastTest, BadRaysAreRejected) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(world.Raycast({}, {0.0f, 0.0f, 0.0f}, 1.0f), std::invalid_argument);
    EXPECT_THROW(world.Raycast({}, kRight, -1.0f), std::invalid_argument);
    EXPECT_THROW(world.Raycast({}, kRight, nan), std::invalid_argument);
    EXPECT_THROW(world.Raycast({nan, 0.0f, 0.0f}, kRight, 1.0f), std::invalid_argument);
}

// A runner's wall ray ignores the runner's own boxes and reuses the nearby
// list of a controller of that owner. Which controller was asked about last
// (and whether it still exists) must never change the answer.
TEST_F(RaycastTest, RayIgnoringARunnerGivesOneAnswerWhicheverControllerWasAskedAboutLast) {
    enum class AskedLast { Nobody, SameRunner, OtherRunner, RemovedRunner };
    for (AskedLast asked : {AskedLast::Nobody, AskedLast::SameRunner, AskedLast::OtherRunner,
                            AskedLast::RemovedRunner}) {
        SCOPED_TRACE(static_cast<int>(asked));
        world = PhysicsWorld();
        Floor(-5.0f, 60.0f, 0.0f);
        const BodyId runner = RunnerOn(1.5f, 0.0f);
        const std::uint64_t self = world.OwnerOf(runner);
        world.AddCollider({{1.6f, 0.2f, -0.1f}, {1.7f, 0.8f, 0.1f}},
                          self);  // the runner's own box, in the way
        Wall(1.9f, 0.0f, 3.0f);
        const BodyId other = RunnerOn(50.0f, 0.0f);
        const BodyId gone = RunnerOn(30.0f, 0.0f);
        // Warm the runner's list, then ask about someone.
        world.Raycast(world.CharacterPosition(runner), kRight, 0.45f, self);
        if (asked == AskedLast::SameRunner) world.IsGrounded(runner);
        if (asked == AskedLast::OtherRunner) world.IsGrounded(other);
        if (asked == AskedLast::RemovedRunner) {
            world.IsGrounded(gone);
            world.Remove(gone);
            world.AddCollider({{29.0f, 0.0f, -1.0f}, {31.0f, 1.0f, 1.0f}},
                              self);  // may take the freed slot
        }
        const std::optional<RayHit> hit =
            world.CastRay(world.CharacterPosition(runner), kRight, 0.45f, self);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, 0.4f, 1e-5f);  // the wall, not the runner's own box
        EXPECT_FLOAT_EQ(world.CastRay(world.CharacterPosition(runner), kRight, 0.45f)->distance,
                        0.1f);
    }
}

// Rays that ignore an owner with no controller share one nearby list; each
// must still skip exactly its own owner's boxes, however the rays alternate.
TEST_F(RaycastTest, RaysIgnoringOwnersWithoutControllersSkipOnlyTheirOwnBoxes) {
    Floor(-5.0f, 20.0f, 0.0f);
    constexpr std::uint64_t kNear = 1001;
    constexpr std::uint64_t kFar = 1002;
    world.AddCollider({{1.0f, 0.2f, -0.5f}, {1.2f, 0.8f, 0.5f}}, kNear);
    world.AddCollider({{2.0f, 0.2f, -0.5f}, {2.2f, 0.8f, 0.5f}}, kFar);
    const Vec3 from{0.0f, 0.5f, 0.0f};
    struct Ray {
        std::optional<std::uint64_t> ignore;
        std::uint64_t hitOwner;
    };
    for (const Ray& ray : {Ray{kNear, kFar}, Ray{kFar, kNear}, Ray{kNear, kFar},
                           Ray{std::nullopt, kNear}, Ray{kFar, kNear}}) {
        const std::optional<RayHit> hit = world.CastRay(from, kRight, 5.0f, ray.ignore);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->owner, ray.hitOwner) << (ray.ignore ? *ray.ignore : 0);
    }
}

// A removed controller's handle stays dead even when a new controller takes
// its slot and was the one asked about last.
TEST_F(RaycastTest, AStaleControllerHandleIsRejectedAfterItsSlotIsReused) {
    Floor(-5.0f, 20.0f, 0.0f);
    const BodyId first = RunnerOn(1.5f, 0.0f);
    world.Remove(first);
    const BodyId second = RunnerOn(4.0f, 0.0f);
    ASSERT_EQ(second.slot, first.slot);
    world.IsGrounded(second);
    EXPECT_THROW(world.IsGrounded(first), std::invalid_argument);
    EXPECT_THROW(world.MoveCharacter(first, {0.1f, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_EQ(world.CharacterPosition(second).x, 4.0f);
}

}  // namespace
}  // namespace lapout::test
