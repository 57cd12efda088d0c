/*
 * Drives single characters through small courses of boxes and checks where each move ends and
 * which contact flags it reports. A case builds its course with the fixture's helpers, places a
 * runner, often settled on a floor by one downward move, then calls MoveCharacter once or frame by
 * frame. Expected positions stand one kSkin away from the blocking face, on the side the runner
 * came from. Grounded describes the latest move only, so cases that expect it to hold keep a small
 * downward part in every step. Comparisons are exact where a resting or flush runner must not
 * drift, and use a tolerance where the position comes from arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "PhysicsCourseFixture.h"

namespace lapout::test {
namespace {

using CharacterMoveTest = PhysicsCourseFixture;

TEST_F(CharacterMoveTest, FallingRunnerLandsWithItsBottomOnTheFloorTop) {
    Floor(-10.0f, 10.0f, 0.0f);
    BodyId runner = Runner(0.0f, 5.0f);
    // Falls 4.5 units at 10 units/s: 27 frames of 1/60 s are enough.
    float vy = 0.0f;
    MoveResult r;
    for (int frame = 0; frame < 60; ++frame) {
        // The speed is never reset on landing. Frame n moves n * 0.5 / 60 down, so the total n(n +
        // 1) / 240 passes the 4.5 unit drop on the 33rd frame. The remaining frames push ever
        // harder into the floor, up to 0.5 units in one move, and must not shift the runner.
        vy -= 0.5f;
        r = world.MoveCharacter(runner, {0.0f, vy / 60.0f, 0.0f});
    }
    EXPECT_TRUE(r.grounded);
    EXPECT_FALSE(r.blockedSide);
    EXPECT_NEAR(Bottom(runner), 0.0f + kSkin, 1e-6f);
    // No move had a sideways part, so x must be untouched by the landing, hence the exact
    // comparison.
    EXPECT_EQ(world.CharacterPosition(runner).x, 0.0f);
}

TEST_F(CharacterMoveTest, RunnerPressingDownOnAFloorKeepsAnExactYAndStaysGrounded) {
    Floor(-10.0f, 10.0f, 2.0f);
    BodyId runner = RunnerOn(0.0f, 2.0f);
    const float restingY = world.CharacterPosition(runner).y;
    EXPECT_NEAR(restingY, 2.0f + kHalfHeight + kSkin, 1e-6f);
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        for (int frame = 0; frame < 100; ++frame) {
            const MoveResult r = world.MoveCharacter(runner, {0.0f, -1.0f * dt, 0.0f});
            ASSERT_TRUE(r.grounded) << "dt " << dt << " frame " << frame;
            // Exact on purpose: a tiny error per frame would pass a tolerance at first and add up
            // to sinking or creeping over many frames. The three frame times give three different
            // press depths against the same resting height.
            ASSERT_EQ(r.position.y, restingY) << "dt " << dt << " frame " << frame;
        }
    }
}

TEST_F(CharacterMoveTest, RunnerRunningIntoAWallStopsFlushAndStaysThere) {
    Floor(-10.0f, 10.0f, 0.0f);
    Wall(3.0f, 0.0f, 5.0f);
    BodyId runner = RunnerOn(0.0f, 0.0f);
    const float dt = 1.0f / 60.0f;
    // The right side starts at 0.25 and has 2.75 units to go at 5/60 per frame, so it arrives
    // after about 33 frames. The rest of the 60 keep pushing against the wall.
    MoveResult r = Run(runner, {5.0f, -1.0f, 0.0f}, dt, 60);
    EXPECT_TRUE(r.blockedSide);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(Right(runner), 3.0f - kSkin, 1e-6f);
    EXPECT_LE(Right(runner), 3.0f);
    const Vec3 flush = world.CharacterPosition(runner);
    r = Run(runner, {5.0f, -1.0f, 0.0f}, dt, 30);
    // Thirty more frames of pushing must give the very same position on every axis, neither
    // creeping into the wall nor bouncing off it.
    EXPECT_EQ(r.position, flush);
}

TEST_F(CharacterMoveTest, RunnerFallingAlongAWallItPushesIntoSlidesDownIt) {
    Floor(-10.0f, 10.0f, 0.0f);
    Wall(3.0f, 0.0f, 10.0f);
    BodyId runner = Runner(3.0f - kHalfWidth - 0.1f, 6.0f);
    // First frame closes the 0.1 gap, then each frame slides down by the full 4/60.
    MoveResult r = world.MoveCharacter(runner, {0.2f, -4.0f / 60.0f, 0.0f});
    // The move asked for 0.2 sideways with only 0.1 of room, so it is cut short at the wall, and
    // the x it stops at is the reference for the slide below.
    EXPECT_TRUE(r.blockedSide);
    const float flushX = r.position.x;
    for (int frame = 0; frame < 10; ++frame) {
        const float before = world.CharacterPosition(runner).y;
        r = world.MoveCharacter(runner, {5.0f / 60.0f, -4.0f / 60.0f, 0.0f});
        EXPECT_TRUE(r.blockedSide);
        // Eleven moves of 4/60 drop the runner by about 0.73 from a bottom of 5.5, so the floor at
        // 0 is far out of reach and only the wall could wrongly count as ground.
        EXPECT_FALSE(r.grounded);
        EXPECT_EQ(r.position.x, flushX);
        EXPECT_NEAR(r.position.y, before - 4.0f / 60.0f, 1e-5f);
    }
}

TEST_F(CharacterMoveTest, RunnerJumpingIntoACeilingIsStoppedUnderItAndNotGrounded) {
    Floor(-10.0f, 10.0f, 0.0f);
    Ceiling(-10.0f, 10.0f, 2.0f);
    BodyId runner = RunnerOn(0.0f, 0.0f);
    // The runner's top starts just above 1 and the ceiling is at 2, so barely a third of the 3
    // units upwards can happen. The settling move in RunnerOn left it grounded, and this move has
    // to clear that.
    const MoveResult r = world.MoveCharacter(runner, {0.5f, 3.0f, 0.0f});
    EXPECT_TRUE(r.blockedAbove);
    EXPECT_FALSE(r.grounded);
    EXPECT_NEAR(Top(runner), 2.0f - kSkin, 1e-6f);
    EXPECT_NEAR(r.position.x, 0.5f, 1e-6f);  // the sideways part still happens
}

// Continuous sweeps: no frame time or speed carries a runner through a thin
// piece, including a single teleport-sized move that takes the broadphase's
// scan-everything path.
TEST_F(CharacterMoveTest, ThinWallsAndFloorsAreNeverTunnelled) {
    // The pieces form a closed pit around the start at (0, 3): inner faces at x = -5 and x = 5,
    // floor top at y = 0. The floor runs on past both walls, so the corners have no gap.
    const BodyId floor = Floor(-20.0f, 20.0f, 0.0f);
    const BodyId wall = Wall(5.0f, -20.0f, 20.0f);
    const BodyId leftWall = Wall(-5.2f, -20.0f, 20.0f);
    (void)floor;
    (void)wall;
    (void)leftWall;
    struct Case {
        Vec3 direction;                               // unit
        float expectRight, expectLeft, expectBottom;  // NaN: not checked
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case names only the faces its direction ends at. The diagonal one must reach both: it
    // lands first, after about 2.5 / 0.8 = 3.1 units of travel, then slides along the floor to the
    // wall.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 5.0f - kSkin, nan, nan},
        {{-1.0f, 0.0f, 0.0f}, nan, -5.0f + kSkin, nan},
        {{0.0f, -1.0f, 0.0f}, nan, nan, 0.0f + kSkin},
        {{0.6f, -0.8f, 0.0f}, 5.0f - kSkin, nan, 0.0f + kSkin},
    };
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        // Steps range from 1/240 of a unit to 10 units, the latter fifty times the thickness of a
        // wall, so checking only the end position of a move would miss the pieces.
        for (float speed : {1.0f, 5.0f, 15.0f, 30.0f, 300.0f}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << "dt " << dt << " speed " << speed << " dir "
                                                  << c.direction.x << "," << c.direction.y);
                BodyId runner = Runner(0.0f, 3.0f);
                // Long enough to reach the piece from 3 units away, twice over.
                const int frames = static_cast<int>(std::ceil(8.0f / (speed * dt))) + 2;
                // The frame count covers at least 8 units plus two steps. The diagonal case needs
                // nearly all of it: 4.75 / 0.6 is about 7.9 units of travel before the right side
                // meets the wall.
                Run(runner, c.direction * speed, dt, frames);
                if (!std::isnan(c.expectRight)) {
                    EXPECT_NEAR(Right(runner), c.expectRight, 1e-5f);
                }
                if (!std::isnan(c.expectLeft)) {
                    EXPECT_NEAR(Left(runner), c.expectLeft, 1e-5f);
                }
                if (!std::isnan(c.expectBottom)) {
                    EXPECT_NEAR(Bottom(runner), c.expectBottom, 1e-5f);
                }
                // These hold for every direction, including the sides a case leaves as NaN, and
                // are strict because a runner stops short of a face.
                EXPECT_LT(Right(runner), 5.0f);
                EXPECT_GT(Left(runner), -5.0f);
                EXPECT_GT(Bottom(runner), 0.0f);
                world.Remove(runner);
            }
        }
    }
    BodyId runner = Runner(0.0f, 3.0f);
    // Both axes are blocked within one call: the floor takes the downward part, and the sideways
    // part left over must still be swept against the wall.
    world.MoveCharacter(runner, {10000.0f, -10000.0f, 0.0f});
    EXPECT_LT(Right(runner), 5.0f);
    EXPECT_NEAR(Bottom(runner), kSkin, 1e-5f);
}

TEST_F(CharacterMoveTest, GroundedHoldsWhilePressingDownAndClearsTheMoveAfterWalkingOffALedge) {
    Floor(-10.0f, 2.0f, 0.0f);  // ledge at x = 2
    BodyId runner = RunnerOn(0.0f, 0.0f);
    const float dt = 1.0f / 30.0f;
    const Vec3 step{5.0f * dt, -1.0f * dt, 0.0f};
    bool leftLedge = false;
    for (int frame = 0; frame < 30 && !leftLedge; ++frame) {
        // Taken before the move, because a step that begins above the floor is still caught by it
        // even if it ends past the edge. With steps of 1/6, the left side goes from -0.25 to about
        // 1.92 after 13 moves. The 14th move ends at about 2.08 and is grounded; the 15th starts
        // there and falls.
        const bool startsOverLedge = Left(runner) < 2.0f;
        const MoveResult r = world.MoveCharacter(runner, step);
        if (startsOverLedge) {
            ASSERT_TRUE(r.grounded) << "frame " << frame;
        } else {
            EXPECT_FALSE(r.grounded) << "frame " << frame;
            EXPECT_LT(Bottom(runner), kSkin);  // it has started to drop
            leftLedge = true;
        }
    }
    // Guards against the loop running out of frames with the runner still on the floor, which
    // would skip the falling checks.
    EXPECT_TRUE(leftLedge);
}

TEST_F(CharacterMoveTest, AZeroMoveIsNotBlockedAndClearsGrounded) {
    Floor(-10.0f, 10.0f, 0.0f);
    BodyId runner = RunnerOn(0.0f, 0.0f);
    EXPECT_TRUE(world.IsGrounded(runner));
    // Nothing is swept downwards, so no floor contact is found even though the runner has not left
    // it. A caller that wants to stay grounded must press down every frame.
    EXPECT_FALSE(world.MoveCharacter(runner, {}).grounded);
    EXPECT_FALSE(world.IsGrounded(runner));
}

// Two long pieces, and a floor of short tiles with many seams (more pieces
// near the runner at once than a runner usually has), end at a wall: the run
// over the seams is never blocked and the wall stops it flush.
TEST_F(CharacterMoveTest, RunnerCrossesFloorSeamsWithoutSnaggingUpToTheWall) {
    for (const float tile : {5.5f, 0.25f}) {
        SCOPED_TRACE(tile);
        // Starts from an empty world, since the long tiles of the first pass would otherwise lie
        // under the short ones and hide their seams.
        world = PhysicsWorld();
        Floor(-10.0f, -4.5f, 0.0f);
        for (float x = -4.5f; x < 10.0f; x += tile) Floor(x, x + tile, 0.0f);
        Wall(7.0f, 0.0f, 3.0f);
        BodyId runner = RunnerOn(0.0f, 0.0f);
        const float y = world.CharacterPosition(runner).y;
        const float dt = 1.0f / 60.0f;
        // Sixty steps of 0.1 bring the right side from 0.25 to 6.25, still short of the wall at 7,
        // so any side block here can only come from a seam. The second run then covers the last
        // 0.75.
        for (int frame = 0; frame < 60; ++frame) {
            const float x = world.CharacterPosition(runner).x;
            const MoveResult r = world.MoveCharacter(runner, {6.0f * dt, -1.0f * dt, 0.0f});
            ASSERT_FALSE(r.blockedSide) << "frame " << frame;
            ASSERT_TRUE(r.grounded);
            ASSERT_NEAR(r.position.x, x + 6.0f * dt, 1e-5f);
            ASSERT_EQ(r.position.y, y);
        }
        const MoveResult r = Run(runner, {6.0f, -1.0f, 0.0f}, dt, 60);
        EXPECT_TRUE(r.blockedSide);
        EXPECT_TRUE(r.grounded);
        EXPECT_NEAR(Right(runner), 7.0f - kSkin, 1e-5f);
        // RunnerOn was the last helper to draw an owner, so lastOwner is the runner's own and the
        // ray ignores it. The wall face is 0.25 plus the skin ahead of the centre, inside the 0.45
        // reach.
        EXPECT_TRUE(world.Raycast(world.CharacterPosition(runner), {1, 0, 0}, 0.45f, lastOwner));
    }
}

TEST_F(CharacterMoveTest, RunnerLandsOnAPlatformEdgeItBarelyReaches) {
    Floor(-10.0f, 0.0f, 1.0f);  // platform whose right edge is at x = 0
    // The left side ends up at -0.01, so only a hundredth of a unit overlaps the platform.
    BodyId runner = Runner(0.0f + kHalfWidth - 0.01f, 3.0f);
    const MoveResult r = Run(runner, {0.0f, -10.0f, 0.0f}, 1.0f / 60.0f, 30);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(Bottom(runner), 1.0f + kSkin, 1e-6f);
}

TEST_F(CharacterMoveTest, RunnersPassThroughEachOtherAndThroughTriggers) {
    Floor(-10.0f, 10.0f, 0.0f);
    Trigger(1.0f, 2.0f, 0.0f, 3.0f);
    BodyId a = RunnerOn(0.0f, 0.0f);
    BodyId b = RunnerOn(3.0f, 0.0f);
    // Runner a crosses the trigger at 1 to 2 and then b, which stands at 3. Runner b afterwards
    // crosses the trigger from the other side.
    const MoveResult ra = world.MoveCharacter(a, {4.0f, -0.01f, 0.0f});
    const MoveResult rb = world.MoveCharacter(b, {-4.0f, -0.01f, 0.0f});
    EXPECT_FALSE(ra.blockedSide);
    EXPECT_FALSE(rb.blockedSide);
    EXPECT_NEAR(ra.position.x, 4.0f, 1e-6f);
    EXPECT_NEAR(rb.position.x, -1.0f, 1e-6f);
}

TEST_F(CharacterMoveTest, DisabledOrRemovedCollidersDoNotBlock) {
    Floor(-10.0f, 10.0f, 0.0f);
    const BodyId wall = Wall(2.0f, 0.0f, 5.0f);
    BodyId runner = RunnerOn(0.0f, 0.0f);
    world.SetEnabled(wall, false);
    EXPECT_FALSE(world.MoveCharacter(runner, {3.0f, -0.01f, 0.0f}).blockedSide);
    // Puts the runner back at its resting height on the floor, so each of the three tries crosses
    // the wall's place from the same start.
    world.SetCharacterPosition(runner, {0.0f, 0.5f + kSkin, 0.0f});
    world.SetEnabled(wall, true);
    EXPECT_TRUE(world.MoveCharacter(runner, {3.0f, -0.01f, 0.0f}).blockedSide);
    world.SetCharacterPosition(runner, {0.0f, 0.5f + kSkin, 0.0f});
    ASSERT_TRUE(world.Remove(wall));
    EXPECT_FALSE(world.MoveCharacter(runner, {3.0f, -0.01f, 0.0f}).blockedSide);
}

TEST_F(CharacterMoveTest, MovedColliderBlocksAtItsNewPlaceOnly) {
    Floor(-10.0f, 10.0f, 0.0f);
    const BodyId wall = Wall(2.0f, 0.0f, 5.0f);
    // The wall goes from x = 2 to the far side of the runner, with its right face now at -3. The
    // first move crosses the old place and ends at x = 3; the second comes back and must stop at
    // the new one.
    world.SetBox(wall, {{-3.2f, 0.0f, -1.0f}, {-3.0f, 5.0f, 1.0f}});
    BodyId runner = RunnerOn(0.0f, 0.0f);
    EXPECT_FALSE(world.MoveCharacter(runner, {3.0f, -0.01f, 0.0f}).blockedSide);
    EXPECT_TRUE(world.MoveCharacter(runner, {-9.0f, -0.01f, 0.0f}).blockedSide);
    EXPECT_NEAR(Left(runner), -3.0f + kSkin, 1e-5f);
}

TEST_F(CharacterMoveTest, RunnerPlacedInsideAColliderCanMoveOutOfIt) {
    world.AddCollider({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}, 7);
    BodyId runner = Runner(0.0f, 0.0f);
    // The runner starts wholly inside the box. A collider it already overlaps must not block it,
    // or it could never get out.
    const MoveResult r = world.MoveCharacter(runner, {3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(r.blockedSide);
    EXPECT_NEAR(r.position.x, 3.0f, 1e-6f);
}

TEST_F(CharacterMoveTest, DisabledRunnerDoesNotMove) {
    BodyId runner = Runner(0.0f, 3.0f);
    world.SetEnabled(runner, false);
    const MoveResult r = world.MoveCharacter(runner, {1.0f, -1.0f, 0.0f});
    EXPECT_EQ(r.position, (Vec3{0.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(r.grounded);
}

TEST_F(CharacterMoveTest, SameInputsGiveBitIdenticalPaths) {
    auto play = [](std::vector<Vec3>& path) {
        PhysicsWorld w;
        for (int i = 0; i < 40; ++i) {
            // Pieces 1.5 wide start every 1.7, leaving gaps of 0.2 that the 0.5 wide runner spans.
            // Tops cycle through 0, 0.1, 0.2 and 0.3, so the path can meet steps as well as flat
            // ground.
            const float x = static_cast<float>(i) * 1.7f;
            w.AddCollider({{x, -0.2f - 0.1f * static_cast<float>(i % 3), -1.0f},
                           {x + 1.5f, 0.1f * static_cast<float>(i % 4), 1.0f}},
                          static_cast<std::uint64_t>(i));
        }
        BodyId r = w.AddCharacter({0.5f, 2.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, 99);
        float vy = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            // IsGrounded reports the previous move here, so each frame's speed depends on the last
            // result and any difference between two plays would feed into later frames. A jump
            // starts only when a multiple of 50 finds the runner on the ground.
            vy = w.IsGrounded(r) ? (frame % 50 == 0 ? 6.0f : -1.0f) : vy - 0.3f;
            path.push_back(w.MoveCharacter(r, {6.0f / 60.0f, vy / 60.0f, 0.0f}).position);
        }
    };
    std::vector<Vec3> first, second;
    // Each play builds its own world, so nothing cached in one can help the other agree.
    play(first);
    play(second);
    EXPECT_EQ(first, second);
}

TEST_F(CharacterMoveTest, BadInputIsRejectedAndChangesNothing) {
    BodyId runner = Runner(0.0f, 3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(world.MoveCharacter(runner, {nan, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_EQ(world.CharacterPosition(runner), (Vec3{0.0f, 3.0f, 0.0f}));
    EXPECT_THROW(world.SetCharacterPosition(runner, {0.0f, nan, 0.0f}), std::invalid_argument);
    EXPECT_THROW(world.SetCharacterSize(runner, {0.5f, 0.0f, 0.5f}), std::invalid_argument);
    // Position and size are checked together through the box, which shows that neither rejected
    // setter stored part of its input.
    EXPECT_EQ(world.BoxOf(runner), Aabb::FromCentre({0.0f, 3.0f, 0.0f}, kRunnerSize));
    EXPECT_THROW(world.AddCharacter({}, {-1.0f, 1.0f, 1.0f}, 1), std::invalid_argument);
    EXPECT_THROW(world.AddCollider({{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}}, 1),
                 std::invalid_argument);
    EXPECT_THROW(world.AddTrigger({{0.0f, 0.0f, 0.0f}, {1.0f, nan, 1.0f}}, 1),
                 std::invalid_argument);
    // Nothing half-added: the next body takes the next slot as if nothing happened.
    const BodyId next = world.AddCollider({{5.0f, 0.0f, 0.0f}, {6.0f, 1.0f, 1.0f}}, 2);
    // The three refused adds must not have used up a slot, so the new collider follows directly
    // after the runner.
    EXPECT_EQ(next.slot, runner.slot + 1);

    const BodyId trigger = Trigger(0.0f, 1.0f, 0.0f, 1.0f);
    // Kinds are not interchangeable: a trigger cannot be moved as a character, and a character's
    // box cannot be set directly.
    EXPECT_THROW(world.MoveCharacter(trigger, {1.0f, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(world.SetBox(runner, {{0, 0, 0}, {1, 1, 1}}), std::invalid_argument);
    EXPECT_THROW(world.SetBox(trigger, {{1, 0, 0}, {0, 1, 1}}), std::invalid_argument);
    EXPECT_EQ(world.BoxOf(trigger), (Aabb{{0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}));

    ASSERT_TRUE(world.Remove(runner));
    // Removing twice is answered with false, and Contains also just reports, while calls that need
    // a live body throw on the same handle.
    EXPECT_FALSE(world.Remove(runner));
    EXPECT_FALSE(world.Contains(runner));
    EXPECT_THROW(world.MoveCharacter(runner, {1.0f, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(world.SetEnabled(runner, true), std::invalid_argument);
    EXPECT_THROW(world.MoveCharacter(BodyId{}, {}), std::invalid_argument);
    // A stale handle stays stale when its slot is reused.
    const BodyId reuser = Runner(0.0f, 0.0f);
    // The slot number alone does not identify a body: the old and new handles share it, yet only
    // the new one may be accepted. Removing through the old handle must leave the new runner
    // alone.
    EXPECT_EQ(reuser.slot, runner.slot);
    EXPECT_FALSE(world.Contains(runner));
    EXPECT_FALSE(world.Remove(runner));
    EXPECT_TRUE(world.Contains(reuser));
}

}  // namespace
}  // namespace lapout::test
