/*
 * These tests pin the rules of scene objects: how yaw is normalised, how parenting affects
 * positions and sibling order, and which objects a search finds. The last two cover the Random
 * generator, its range limits and its repeatability. Many comparisons are exact, so small rounding
 * errors count as failures.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

TEST(SceneObject, YawReadsBackInRange) {
    struct Case {
        float set;
        float expected;
    };
    // Any angle is brought into the range from 0 up to but not including 360: -90 + 360 gives 270,
    // 450 - 360 gives 90, and two full turns back from 0 give 0 again.
    const Case cases[] = {{90, 90}, {270, 270}, {180, 180}, {0, 0},
                          {360, 0}, {-90, 270}, {450, 90},  {-720, 0}};
    test::TestWorld w;
    GameObject& o = w->CreateObject("o");
    for (const Case& c : cases) {
        o.SetYaw(c.set);
        EXPECT_EQ(o.Yaw(), c.expected) << "set " << c.set;
    }
}

// Plain float sine and cosine leave a tiny remainder at 90 or 180 degrees, so these exact
// comparisons hold only if quarter turns come out as whole numbers.
TEST(SceneObject, FacingIsExactAtQuarterTurns) {
    test::TestWorld w;
    GameObject& o = w->CreateObject("o");
    o.SetYaw(90);
    EXPECT_EQ(o.Facing(), (Vec3{1, 0, 0}));
    o.SetYaw(270);
    EXPECT_EQ(o.Facing(), (Vec3{-1, 0, 0}));
    o.SetYaw(180);
    EXPECT_EQ(o.Facing(), (Vec3{0, 0, -1}));
}

TEST(SceneObject, ParentKeepsWorldPositionAndSiblingOrder) {
    test::TestWorld w;
    GameObject& list = w->CreateObject("list");
    list.SetPosition({10, 0, 0});
    GameObject& a = w->CreateObject("a");
    GameObject& b = w->CreateObject("b");
    a.SetPosition({1, 2, 3});
    a.SetParent(&list);
    b.SetParent(&list);
    EXPECT_EQ(a.Position(), (Vec3{1, 2, 3}));
    // Taking a parent keeps the world position and recomputes the local one: 1 - 10 = -9 on x.
    // When the parent later moves to 20, the same local value gives 20 - 9 = 11.
    EXPECT_EQ(a.LocalPosition(), (Vec3{-9, 2, 3}));
    // Moving "b" to the front pushes "a" from index 0 to 1; the indices stay without gaps.
    b.SetSiblingIndex(0);
    EXPECT_EQ(list.Children().front().Get(), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);
    list.SetPosition({20, 0, 0});
    EXPECT_EQ(a.Position(), (Vec3{11, 2, 3})) << "children follow their parent";
}

TEST(SceneObject, ComponentSearchIsDepthFirstAndCanSkipInactive) {
    test::TestWorld w;
    GameObject& root = w->CreateObject("root");
    GameObject& hidden = w->CreateObject("hidden");
    GameObject& deep = w->CreateObject("deep");
    GameObject& second = w->CreateObject("second");
    hidden.SetParent(&root);
    deep.SetParent(&hidden);
    second.SetParent(&root);
    auto& deepRenderer = deep.AddComponent<MeshRenderer>();
    auto& secondRenderer = second.AddComponent<MeshRenderer>();
    EXPECT_EQ(root.GetComponentInChildren<MeshRenderer>(), &deepRenderer) << "depth first";
    // Only "hidden" is switched off. The renderer sits on its child "deep", which drops out of the
    // searches along with its parent.
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<MeshRenderer>(), &secondRenderer);
    EXPECT_EQ(root.GetComponentInChildren<MeshRenderer>(true), &deepRenderer);
    EXPECT_EQ(root.GetComponentsInChildren<MeshRenderer>().size(), 1u);
    EXPECT_EQ(w->FindAll<MeshRenderer>().size(), 1u)
        << "the scene search skips inactive objects too";
}

TEST(SceneObject, FindWithTagFindsTheFirstActiveInCreationOrder) {
    test::TestWorld w;
    GameObject& a = w->CreateObject("a");
    GameObject& b = w->CreateObject("b");
    a.SetTag("Finish");
    b.SetTag("Finish");
    EXPECT_EQ(w->FindWithTag("Finish"), &a);
    a.SetActive(false);
    EXPECT_EQ(w->FindWithTag("Finish"), &b);
    EXPECT_EQ(w->FindWithTag("finish"), nullptr) << "tags compare exactly";
}

TEST(RandomGenerator, IntegerRangeExcludesItsTopAndFloatRangeIncludesBothEnds) {
    Random r(7);
    bool seen[4] = {};
    // With four possible values, 2000 draws are far more than enough to see each one, and the
    // fixed seed makes every run draw the same numbers.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its low end";
    for (int i = 0; i < 2000; ++i) {
        // The float literals pick the overload that may return its upper end, hence the ASSERT_LE
        // below where the integer test uses ASSERT_LT.
        const float f = r.Range(0.0f, 0.5f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 0.5f);
    }
}

TEST(RandomGenerator, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on single draws by chance, so one difference among the hundred is
        // enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace lapout
