/*
 * Checks how a manager dresses groups of renderers with one random material per kind. Groups and
 * managers are queued by the fixture, and Create runs their creation handlers, at which point the
 * manager draws for platforms, lines and background in that order and paints the groups. Lines use
 * the platform list but have a draw of their own. A copied generator foretells the picks, and
 * renderers that still show the authored material reveal what was skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "CosmeticFixture.h"

namespace lapout::test {
namespace {

using RandomMaterialTest = CosmeticFixture;
using Kind = RandomMaterial::MeshType;

TEST_F(RandomMaterialTest, ApplyMaterialSkipsRenderersOnHiddenDescendants) {
    RandomMaterial& group = Group(RandomMaterial::platforms);
    GameObject& shown = tw->CreateObject("Shown");
    shown.SetParent(&group.gameObject());
    GameObject& shownDeeper = tw->CreateObject("Shown deeper");
    shownDeeper.SetParent(&shown);
    GameObject& hidden = tw->CreateObject("Hidden");
    hidden.SetParent(&group.gameObject());
    GameObject& underHidden = tw->CreateObject("Under hidden");
    underHidden.SetParent(&hidden);
    MeshRenderer* renderers[] = {&Renderer(shown), &Renderer(shownDeeper), &Renderer(hidden),
                                 &Renderer(underHidden)};
    // "Under hidden" stays switched on itself; it is out of sight only through its parent, so the
    // skip must look at the whole chain of parents.
    hidden.SetActive(false);
    Create();

    const Material* sand = Mat("platform_sand");
    group.ApplyMaterial(sand);
    EXPECT_EQ(MaterialOf(group), sand);
    EXPECT_EQ(renderers[0]->GetMaterial(), sand);
    EXPECT_EQ(renderers[1]->GetMaterial(), sand);
    EXPECT_EQ(renderers[2]->GetMaterial(), Authored());
    EXPECT_EQ(renderers[3]->GetMaterial(), Authored());
    // Shown later, they still carry what they were authored with.
    hidden.SetActive(true);
    // Becoming visible does not apply the group's material after the fact.
    EXPECT_EQ(renderers[2]->GetMaterial(), Authored());

    // A group with no renderer at all has nothing to paint, and applying a material to it must be
    // harmless.
    RandomMaterial& bare = tw->CreateObject("No meshes").AddComponent<RandomMaterial>();
    EXPECT_NO_FATAL_FAILURE(bare.ApplyMaterial(sand));
}

// Picks A (platforms), B (lines) and C (background) are foreseen with a copy
// of the generator; every group of a kind must show its kind's pick, and a
// value outside the three kinds keeps its material.
TEST_F(RandomMaterialTest, EveryGroupOfAKindSharesThatKindsPick) {
    const auto platforms = Platforms();
    const auto backgrounds = Backgrounds();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<RandomMaterial*> groups;
        // Kinds are repeated and mixed so that a pick made per group, or one tied to creation
        // order, would show. The values 7 and -1 match no kind.
        for (Kind kind :
             {RandomMaterial::platforms, RandomMaterial::lines, RandomMaterial::background,
              RandomMaterial::platforms, RandomMaterial::background, RandomMaterial::lines,
              RandomMaterial::platforms, static_cast<Kind>(7), static_cast<Kind>(-1)}) {
            groups.push_back(&Group(kind));
        }
        Manager(platforms, backgrounds);
        Random foreseen = Foresee();
        // The order of these draws is part of what is tested. With a = 2, b = 0 and c = 3,
        // platforms show coral, lines show sand and the background shows meadow.
        const auto a = static_cast<std::size_t>(foreseen.Range(0, 4));
        const auto b = static_cast<std::size_t>(foreseen.Range(0, 4));
        const auto c = static_cast<std::size_t>(foreseen.Range(0, 4));
        Create();
        EXPECT_TRUE(InStep(foreseen)) << "exactly three draws";
        for (const RandomMaterial* g : groups) {
            // The authored material stands unless one of the three kinds matches, which covers the
            // two odd values.
            const Material* expected = Authored();
            if (g->meshType == RandomMaterial::platforms) expected = platforms[a];
            if (g->meshType == RandomMaterial::lines) expected = platforms[b];
            if (g->meshType == RandomMaterial::background) expected = backgrounds[c];
            EXPECT_EQ(MaterialOf(*g), expected) << "kind " << static_cast<int>(g->meshType);
        }
        // The groups go, but this round's manager stays. It does not draw again, because Create
        // hands over only what was added since the last call.
        for (RandomMaterial* g : groups) tw->Destroy(g->gameObject());
        tw.Frames(1);
    }
}

TEST_F(RandomMaterialTest, LinesMatchPlatformsAboutOnceInNTimes) {
    // The bounds enclose 1/N, the chance that two independent picks from N materials agree: 0.5
    // for two, about 0.333 for three, 0.25 for four. With one material they must agree every time.
    struct Case {
        std::size_t materials;
        double lowest;
        double highest;
    };
    const Case cases[] = {{1, 1.0, 1.0}, {2, 0.47, 0.53}, {3, 0.30, 0.37}, {4, 0.22, 0.28}};
    // At 3000 loads the standard deviation of the rate is below 0.01, so a margin of 0.03 is more
    // than three of them. The fixture's fixed seed makes the result repeatable.
    constexpr int kLoads = 3000;
    RandomMaterial& platformsGroup = Group(RandomMaterial::platforms);
    RandomMaterial& linesGroup = Group(RandomMaterial::lines);
    // The two groups are created once and stay; each new manager below paints them again, which
    // stands in for a fresh load.
    Create();
    std::printf("platform materials  lines match platforms over %d loads\n", kLoads);
    for (const Case& c : cases) {
        auto list = Platforms();
        // Keeps the first N shipped materials; N never exceeds the four in the list.
        list.resize(c.materials);
        int matches = 0;
        for (int i = 0; i < kLoads; ++i) {
            RandomMaterialManager& m = Manager(list, Backgrounds());
            Create();
            // Comparing pointers is enough, since both groups take their material from the same
            // list.
            if (MaterialOf(platformsGroup) == MaterialOf(linesGroup)) ++matches;
            tw->Destroy(m.gameObject());
        }
        tw.Frames(1);
        const double rate = static_cast<double>(matches) / kLoads;
        std::printf("%18zu  %.4f\n", c.materials, rate);
        EXPECT_GE(rate, c.lowest) << c.materials << " materials";
        EXPECT_LE(rate, c.highest) << c.materials << " materials";
    }
}

TEST_F(RandomMaterialTest, GroupsHiddenAtLoadAreNotDressed) {
    RandomMaterial& hidden = Group(RandomMaterial::platforms, "Hidden group");
    // Hidden before Create runs, so the manager meets the group in that state. The other case
    // below hides the parent instead.
    hidden.gameObject().SetActive(false);
    GameObject& hiddenParent = tw->CreateObject("Hidden parent");
    RandomMaterial& underHidden = Group(RandomMaterial::background, "Under hidden");
    underHidden.gameObject().SetParent(&hiddenParent);
    hiddenParent.SetActive(false);
    RandomMaterial& shown = Group(RandomMaterial::platforms, "Shown group");
    // With one material in each list the pick is certain, so no generator copy is needed.
    Manager({Mat("platform_mint")}, {Mat("background_sky")});
    Create();
    EXPECT_EQ(MaterialOf(shown), Mat("platform_mint"));
    EXPECT_EQ(MaterialOf(hidden), Authored());
    EXPECT_EQ(MaterialOf(underHidden), Authored());
    hidden.gameObject().SetActive(true);
    hiddenParent.SetActive(true);
    // Gives a late dressing two frames in which to show itself; the manager's work is done once,
    // at creation.
    tw.Frames(2);
    EXPECT_EQ(MaterialOf(hidden), Authored());
    EXPECT_EQ(MaterialOf(underHidden), Authored());
}

// An empty list whose pick nobody uses is accepted silently and still drawn;
// this holds for a scene without any group as well.
TEST_F(RandomMaterialTest, UnusedEmptyListIsDrawnAndHarmless) {
    const auto platforms = Platforms();
    std::vector<RandomMaterial*> groups = {&Group(RandomMaterial::platforms),
                                           &Group(RandomMaterial::platforms)};
    Manager(platforms, {});
    Random foreseen = Foresee();
    const auto a = static_cast<std::size_t>(foreseen.Range(0, 4));
    // The lines draw is taken although no lines group exists, and so is the background draw on its
    // empty list. Skipping either would shift every later pick.
    foreseen.Range(0, 4);
    foreseen.Range(0, 0);
    Create();
    EXPECT_TRUE(InStep(foreseen));
    for (const RandomMaterial* g : groups) EXPECT_EQ(MaterialOf(*g), platforms[a]);
    EXPECT_TRUE(LinesWith("Course dresser").empty());

    // Without these groups, the second manager finds nothing to dress and has no reason to
    // complain about its two empty lists.
    for (RandomMaterial* g : groups) tw->Destroy(g->gameObject());
    tw.Frames(1);
    Manager({}, {});
    foreseen = Foresee();
    for (int i = 0; i < 3; ++i) foreseen.Range(0, 0);
    Create();
    EXPECT_TRUE(InStep(foreseen));
    EXPECT_TRUE(LinesWith("Course dresser").empty());
}

TEST_F(RandomMaterialTest, EmptyListThatAGroupNeedsLeavesThoseGroupsAndSaysSoOnce) {
    struct Case {
        const char* what;
        bool platformsEmpty;
        bool backgroundsEmpty;
    };
    for (const Case& c :
         {Case{"no platform materials", true, false}, Case{"no background materials", false, true},
          Case{"neither", true, true}}) {
        SCOPED_TRACE(c.what);
        // Messages from the previous case would otherwise be counted again below.
        tw.world().diagnostics().Clear();
        // Both lists serve two groups each: platforms and lines share one, the two backgrounds the
        // other. A complaint made per group would therefore appear twice.
        std::vector<RandomMaterial*> groups = {
            &Group(RandomMaterial::platforms), &Group(RandomMaterial::lines),
            &Group(RandomMaterial::background), &Group(RandomMaterial::background)};
        const auto platforms = c.platformsEmpty ? std::vector<const Material*>{} : Platforms();
        const auto backgrounds =
            c.backgroundsEmpty ? std::vector<const Material*>{} : Backgrounds();
        Manager(platforms, backgrounds);
        Create();
        for (const RandomMaterial* g : groups) {
            const bool background = g->meshType == RandomMaterial::background;
            const bool starved = background ? c.backgroundsEmpty : c.platformsEmpty;
            // Checks both directions: a starved group keeps the authored material, and any other
            // group must have lost it. With no platform materials, the first two groups keep
            // theirs and both backgrounds change.
            EXPECT_EQ(MaterialOf(*g) == Authored(), starved);
        }
        const auto lines = LinesWith("\"Course dresser\"");
        EXPECT_EQ(LinesWith("platformMaterials is empty").size(), c.platformsEmpty ? 1u : 0u);
        EXPECT_EQ(LinesWith("backgroundMaterials is empty").size(), c.backgroundsEmpty ? 1u : 0u);
        // The total rules out further messages from the manager: 1, 1 and 2 lines for the three
        // cases.
        EXPECT_EQ(lines.size(), (c.platformsEmpty ? 1u : 0u) + (c.backgroundsEmpty ? 1u : 0u));
        for (RandomMaterial* g : groups) tw->Destroy(g->gameObject());
        tw.Frames(1);
    }
}

}  // namespace
}  // namespace lapout::test
