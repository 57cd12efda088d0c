/*
 * Exercises the broadphase grid with a handful of hand-placed boxes, and the swept-box test with
 * contacts worked out by hand. The grid cases insert boxes under chosen slot numbers, query
 * regions through a small wrapper, then remove slots and query again, so stale entries would show.
 * The sweep cases call SweepBox directly, without a world or grid.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/physics/BoxSweep.h"
#include "platform/physics/BroadphaseGrid.h"

namespace lapout {
namespace {

using Slots = std::vector<std::uint32_t>;

// Every box and region gets z from -1 to 1, so depth always overlaps and only x and y decide a
// result.
Aabb Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0, -1.0f}, {x1, y1, 1.0f}};
}

Slots Query(const BroadphaseGrid& grid, const Aabb& region) {
    Slots out{999};  // replaced, not appended to
    grid.Query(region, out);
    return out;
}

TEST(BroadphaseGridTest, QueryFindsTouchingAndOverlappingBoxesOnlyInSlotOrder) {
    BroadphaseGrid grid(4.0f);
    grid.Insert(5, Box(0, 0, 1, 1));
    // With 4-unit cells, x from 0.5 to 9 covers columns 0, 1 and 2. The query at x = 8 must find
    // the box through its last column, and Remove must clear that one too.
    grid.Insert(2, Box(0.5f, 0.5f, 9, 1));  // spans three cells
    grid.Insert(7, Box(100, 0, 101, 1));
    grid.Insert(3, Box(-6, -6, -5, -5));  // negative cells
    EXPECT_EQ(Query(grid, Box(0.9f, 0.9f, 2, 2)), (Slots{2, 5}));
    EXPECT_EQ(Query(grid, Box(1, 1, 1.2f, 1.2f)), (Slots{2, 5}));  // touching counts
    EXPECT_EQ(Query(grid, Box(8, 0.6f, 8.5f, 0.8f)), (Slots{2}));
    EXPECT_EQ(Query(grid, Box(-5.5f, -5.5f, -5.2f, -5.2f)), (Slots{3}));
    EXPECT_EQ(Query(grid, Box(50, 0, 51, 1)), Slots{});
    grid.Remove(2);
    EXPECT_EQ(Query(grid, Box(0.9f, 0.9f, 2, 2)), (Slots{5}));
    EXPECT_EQ(Query(grid, Box(8, 0.6f, 8.5f, 0.8f)), Slots{});
}

TEST(BroadphaseGridTest, OversizedBoxesAndHugeRegionsAreStillFound) {
    BroadphaseGrid grid(1.0f);
    // 10000 units wide in 1-unit cells, so it covers at least 10000 cells.
    grid.Insert(0, Box(-5000, 0, 5000, 1));  // more cells than a box may take
    grid.Insert(1, Box(3000, 0, 3001, 1));
    EXPECT_EQ(Query(grid, Box(-4000, 0.5f, -3999, 0.6f)), (Slots{0}));
    EXPECT_EQ(Query(grid, Box(-10000, -10000, 10000, 10000)), (Slots{0, 1}));
    grid.Remove(0);
    EXPECT_EQ(Query(grid, Box(-4000, 0.5f, -3999, 0.6f)), Slots{});
    EXPECT_EQ(Query(grid, Box(-10000, -10000, 10000, 10000)), (Slots{1}));
}

TEST(BroadphaseGridTest, MisuseIsRejected) {
    EXPECT_THROW(BroadphaseGrid(0.0f), std::invalid_argument);
    EXPECT_THROW(BroadphaseGrid(-1.0f), std::invalid_argument);
    BroadphaseGrid grid(2.0f);
    grid.Insert(0, Box(0, 0, 1, 1));
    EXPECT_THROW(grid.Insert(0, Box(0, 0, 1, 1)), std::logic_error);
    EXPECT_THROW(grid.Remove(1), std::logic_error);
    // The rejected second Insert must leave the first entry in place and listed once.
    EXPECT_EQ(Query(grid, Box(0, 0, 1, 1)), (Slots{0}));
}

// A box meeting both faces of a corner at the same instant lands (y) rather
// than stopping against the side (x).
TEST(BoxSweepTest, ExactCornerContactPrefersLanding) {
    // The gap is 0.5 on both axes (1 - 0.5 - 0) and the move is 1 on both, so x and y tie at time
    // 0.5. These values are exact in binary, which allows the equality checks. The contact is the
    // box centre's y: top face 0 plus half height 0.5.
    const Aabb platform{{-1.0f, -1.0f, -1.0f}, {0.0f, 0.0f, 1.0f}};
    const auto hit =
        SweepBox({1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {-1.0f, -1.0f, 0.0f}, platform, 0.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->axis, 1);
    EXPECT_EQ(hit->time, 0.5f);
    EXPECT_EQ(hit->contact, 0.5f);
}

TEST(BoxSweepTest, BoxWithinTheSkinIsBlockedOnlyWhenThisMoveWouldReachTheObstacle) {
    const Aabb floor{{-10.0f, -1.0f, -1.0f}, {10.0f, 0.0f, 1.0f}};
    const Vec3 half{0.5f, 0.5f, 0.5f};
    const Vec3 inSkin{0.0f, 0.5f + 0.0005f, 0.0f};  // 0.0005 above, skin 0.001
    const auto down = SweepBox(inSkin, half, {0.0f, -0.1f, 0.0f}, floor, 0.001f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->time, 0.0f);
    EXPECT_EQ(down->contact, inSkin.y);  // held where it is, not pushed back
    // A move of 0.0001 leaves 0.0004 of the 0.0005 gap, so being inside the skin is not enough to
    // block.
    EXPECT_FALSE(SweepBox(inSkin, half, {0.0f, -0.0001f, 0.0f}, floor, 0.001f).has_value());
    EXPECT_FALSE(SweepBox(inSkin, half, {0.0f, 0.1f, 0.0f}, floor, 0.001f).has_value());
    EXPECT_FALSE(SweepBox(inSkin, half, {1.0f, 0.0f, 0.0f}, floor, 0.001f).has_value());
}

}  // namespace
}  // namespace lapout
