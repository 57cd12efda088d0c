#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "menu/PreferenceKeys.h"
#include "menu/RandomLevel.h"
#include "menu/UI_Transition.h"
#include "platform/animation/Animator.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

// Enough draws that a level missing from the seen set means it cannot come up.
constexpr int kDraws = 400;

std::set<int> Range(int lo, int hi) {
    std::set<int> out;
    for (int i = lo; i <= hi; ++i) out.insert(i);
    return out;
}

struct ChoiceCase {
    std::string name;
    std::optional<std::int32_t> storedNextLevel;  // nothing: a fresh store
    std::int32_t lastLevel;
    std::set<int> fadeLevels;     // what UI_Transition.LoadRandomLevel may pick
    std::set<int> instantLevels;  // what RandomLevel.LoadRandomLevel may pick
};

class LevelChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

std::set<int> FadePicks(MenuFixture& f, std::int32_t lastLevel) {
    GameObject& o = f.world().CreateObject("Transition");
    auto& animator = o.AddComponent<Animator>();
    auto& fade = o.AddComponent<UI_Transition>();
    fade.anim = &animator;
    fade.lastLevel = lastLevel;
    f.Create(o);
    for (int i = 0; i < kDraws; ++i) fade.LoadRandomLevel();
    std::set<int> seen;
    for (const auto& ev : f.world().trace().EventsNamed("fade"))
        seen.insert(ev["level"].get<int>());
    return seen;
}

std::set<int> InstantPicks(MenuFixture& f) {
    GameObject& o = f.world().CreateObject("RandomButton");
    auto& random = o.AddComponent<RandomLevel>();
    f.Create(o);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        random.LoadRandomLevel();
        seen.insert(*f.world().PendingSceneLoad());
    }
    return seen;
}

TEST_P(LevelChoiceTest, EveryOpenedLevelComesUpAndNothingElse) {
    const ChoiceCase& c = GetParam();
    for (std::uint64_t seed : {1u, 77u}) {
        MenuFixture f(seed, /*withAds=*/false);
        if (c.storedNextLevel) f.store().SetInt(prefs::kNextLevel, *c.storedNextLevel);
        EXPECT_EQ(FadePicks(f, c.lastLevel), c.fadeLevels) << "seed " << seed;
        EXPECT_EQ(InstantPicks(f), c.instantLevels) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, LevelChoiceTest,
    ::testing::Values(
        // The level being worked toward is among the picks.
        ChoiceCase{"FreshStore", std::nullopt, 10, Range(1, 2), Range(1, 2)},
        ChoiceCase{"NextLevel7", 7, 10, Range(1, 7), Range(1, 5)},
        ChoiceCase{"NextLevel15CappedByLastLevel", 15, 10, Range(1, 10), Range(1, 5)},
        ChoiceCase{"NextLevel5AtTheInstantCap", 5, 10, Range(1, 5), Range(1, 5)},
        ChoiceCase{"LastLevelBelowNextLevel", 4, 3, Range(1, 3), Range(1, 4)},
        ChoiceCase{"NextLevel1", 1, 10, Range(1, 1), Range(1, 1)},
        // A damaged store must not send the player to the menu scene or below.
        ChoiceCase{"NextLevel0", 0, 10, Range(1, 1), Range(1, 1)},
        ChoiceCase{"NextLevelNegative", -7, 10, Range(1, 1), Range(1, 1)},
        ChoiceCase{"LastLevel0", 7, 0, Range(1, 1), Range(1, 5)}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// "Next Level" written with another type reads as its default, as a fresh store does.
TEST(LevelChoice, NextLevelStoredAsTextCountsAsFresh) {
    MenuFixture f(3, false);
    f.store().SetString(prefs::kNextLevel, "7");
    EXPECT_EQ(InstantPicks(f), Range(1, 2));
}

}  // namespace
}  // namespace lapout
