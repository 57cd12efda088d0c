#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "race/CheckPoint.h"
#include "race/PlaceManager.h"
#include "race/PlaceTracker.h"
#include "runner/CharacterMovement.h"
#include "support/RaceFixture.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

std::vector<RaceRunner> Named(std::initializer_list<const char*> names) {
    std::vector<RaceRunner> runners;
    for (const char* n : names) runners.push_back({n});
    return runners;
}

TEST(PlaceManagerTest, FourRunnerRaceEliminatesOnePerLapAndNamesTheLastOneLeft) {
    RaceFixture race(Named({"A", "B", "C", "D"}));
    race.Frames(1);
    ASSERT_EQ(race.referee().playersList.size(), 4u);

    race.Cross("A");
    race.Cross("B");
    EXPECT_EQ(race.referee().CurrentLap(), 0);
    race.Cross("C");  // 3 = 4 - 1 crossings close lap 1; D has none
    EXPECT_EQ(race.referee().CurrentLap(), 1);
    EXPECT_EQ(race.TracedNames("eliminate"), (std::vector<std::string>{"D"}));
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(race.Runner("D"), nullptr);
    EXPECT_EQ(race.referee().playersList.size(), 3u);

    race.Cross("A");
    race.Cross("C");  // 2 = 3 - 1: B (lapLife 1) is out
    race.Frames(RaceFixture::kFramesSpanningACheck);
    race.Cross("C");  // 1 = 2 - 1: A (lapLife 2) is out
    EXPECT_TRUE(race.TracedNames("win").empty());
    race.Frames(RaceFixture::kFramesSpanningACheck);

    EXPECT_EQ(race.TracedNames("eliminate"), (std::vector<std::string>{"D", "B", "A"}));
    EXPECT_EQ(race.TracedNames("win"), (std::vector<std::string>{"C"}));
    EXPECT_EQ(race.Board(), (std::vector<std::string>{"1. C", "2. A", "3. B", "4. D"}));
    EXPECT_EQ(race.LogCount("1st!"), 3);
    std::vector<int> laps;
    for (const auto& e : race.world().trace().EventsNamed("lap_close"))
        laps.push_back(e.at("lap").get<int>());
    EXPECT_EQ(laps, (std::vector<int>{1, 2, 3}));
}

// The names of the recorded events that tell the end of a runner, in order.
std::vector<std::string> EndingEvents(World& world) {
    std::vector<std::string> names;
    for (const auto& e : world.trace().Events()) {
        const std::string ev = e.at("ev").get<std::string>();
        if (ev == "leaderboard_row" || ev == "death" || ev == "roster_dead" || ev == "loss" ||
            ev == "game_over" || ev == "win")
            names.push_back(ev == "leaderboard_row" ? ev + " " + e.at("place").get<std::string>()
                                                    : ev);
    }
    return names;
}

// Elimination: leaderboard row, burst, roster row, and for the human runner
// the loss; the winner: first the win, then its row with place 1.
TEST(PlaceManagerTest, EliminationAndWinStepsComeInOrder) {
    RaceFixture race({{"A"}, {"Me", true}});
    race.Frames(1);
    race.world().trace().Clear();
    race.Cross("A");
    EXPECT_EQ(EndingEvents(race.world()),
              (std::vector<std::string>{"leaderboard_row 2.", "death", "roster_dead", "loss",
                                        "game_over"}));
    race.world().trace().Clear();
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(EndingEvents(race.world()), (std::vector<std::string>{"win", "leaderboard_row 1."}));
}

struct ShortRace {
    const char* label;
    std::vector<const char*> runners;
    std::vector<const char*> crossings;
    std::vector<std::string> board;
};

class ShortRaceTest : public ::testing::TestWithParam<ShortRace> {};

TEST_P(ShortRaceTest, EndsWithTheExpectedBoard) {
    const ShortRace& c = GetParam();
    std::vector<RaceRunner> runners;
    for (const char* n : c.runners) runners.push_back({n});
    RaceFixture race(runners);
    race.Frames(1);
    for (const char* runner : c.crossings) race.Cross(runner);
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(race.Board(), c.board);
    EXPECT_EQ(race.TracedNames("win").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortRaceTest,
    ::testing::Values(
        // With two left the first crossing closes the lap.
        ShortRace{"TwoRunners", {"A", "B"}, {"B"}, {"1. B", "2. A"}},
        // Crossings are counted, not runners: A's second entry closes the
        // lap, both others share place 3 and nobody gets place 2.
        ShortRace{"OneRunnerTwice", {"A", "B", "C"}, {"A", "A"}, {"1. A", "3. C", "3. B"}},
        // A lone runner wins at the first check, with no crossing at all.
        ShortRace{"SingleRunner", {"A"}, {}, {"1. A"}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(PlaceManagerTest, CrossingBeforeTheCheckCountsTheRunnersAlreadyGone) {
    for (const bool checkInBetween : {false, true}) {
        SCOPED_TRACE(checkInBetween ? "check removed D first" : "D still listed");
        RaceFixture race(Named({"A", "B", "C", "D"}));
        race.Frames(1);
        race.Cross("A");
        race.Cross("B");
        race.Cross("C");  // lap 1 closes, D is eliminated
        race.Frames(checkInBetween ? RaceFixture::kFramesSpanningACheck : 1);
        ASSERT_EQ(race.Runner("D"), nullptr) << "destroyed at the end of its frame";

        race.Cross("A");
        race.Cross("B");
        // Against four entries two crossings leave the lap open; against
        // three they close it and C, who has not crossed again, is out.
        EXPECT_EQ(race.referee().CurrentLap(), checkInBetween ? 2 : 1);
        const std::vector<std::string> out =
            checkInBetween ? std::vector<std::string>{"D", "C"} : std::vector<std::string>{"D"};
        EXPECT_EQ(race.TracedNames("eliminate"), out);
    }
}

TEST(PlaceManagerTest, ARunnerOutEarlierInTheSameFrameIsNotEliminatedAgain) {
    // Two runners left plus one already out but not yet destroyed: with three
    // entries each close needs two crossings, and two closes in one frame
    // must not give the runner that went out at the first a second row.
    RaceFixture race(Named({"A", "B", "C"}));
    race.Frames(1);
    race.Cross("A");
    race.Cross("B");  // lap 1 closes: C is out, still listed until the next check
    race.Cross("A");
    race.Cross("A");  // lap 2 closes in the same frame: B is out, C passed over
    EXPECT_EQ(race.TracedNames("eliminate"), (std::vector<std::string>{"C", "B"}));
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(race.Board(), (std::vector<std::string>{"1. A", "3. B", "3. C"}));
}

TEST(PlaceManagerTest, RaceWithoutRunnersNamesNoWinnerAndStopsChecking) {
    RaceFixture race(std::vector<RaceRunner>{});
    race.Frames(1);
    // A runner listed after the empty check is never looked at again.
    race.world().Instantiate(*race.world().assets().LoadTemplate("templates/runner.json"));
    race.referee().playersList.emplace_back(race.world().FindFirst<CharacterMovement>());
    race.RunFor(1.0f);
    EXPECT_TRUE(race.TracedNames("win").empty());
    EXPECT_TRUE(race.Board().empty());
}

TEST(PlaceManagerTest, TheFirstCheckRunsAfterEveryFirstFrameStep) {
    RaceFixture race(Named({"A", "B"}));
    race.Frames(1);
    // Had the check run before the list was filled, the empty list would
    // have stopped the referee; instead it is still waiting for a lap.
    race.Cross("A");
    race.Frames(RaceFixture::kFramesSpanningACheck);
    EXPECT_EQ(race.TracedNames("win"), (std::vector<std::string>{"A"}));
}

TEST(PlaceManagerTest, CrossingsAreCountedOnTheRunnerAndTraced) {
    RaceFixture race(Named({"A", "B", "C"}));
    race.Frames(1);
    race.Cross("A");
    race.Cross("A");
    EXPECT_EQ(race.Runner("A")->GetComponent<PlaceTracker>()->lapLife, 2);
    const auto crossings = race.world().trace().EventsNamed("finish_cross");
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_EQ(crossings[1].at("runner"), "A");
    EXPECT_EQ(crossings[1].at("lapLife"), 2);
}

TEST(PlaceTrackerTest, OnlyTheFinishTagCounts) {
    TestWorld world;
    GameObject& runner = world->Instantiate(*world->assets().LoadTemplate("templates/runner.json"));
    GameObject& other = world->CreateObject("finish-ish");
    other.SetTag("finish");
    auto& box = other.AddComponent<BoxCollider>();
    box.isTrigger = true;
    world->RunCreation({&box});
    runner.GetComponent<PlaceTracker>()->OnTriggerEnter(box);
    EXPECT_EQ(runner.GetComponent<PlaceTracker>()->lapLife, 0);
}

struct Markers {
    const char* label;
    std::vector<bool> present;  // which slots of checkPoints hold a marker
    std::vector<int> ids;       // the IDs afterwards, of the present markers
};

class CheckPointNumberingTest : public ::testing::TestWithParam<Markers> {};

TEST_P(CheckPointNumberingTest, NumbersMarkersByTheirSlot) {
    const Markers& c = GetParam();
    TestWorld world;
    std::vector<Component*> created;
    GameObject& refereeObject = world->CreateObject("Referee");
    auto& referee = refereeObject.AddComponent<PlaceManager>();
    created.push_back(&referee);
    std::vector<CheckPoint*> markers;
    for (const bool present : c.present) {
        if (!present) {
            referee.checkPoints.emplace_back();
            continue;
        }
        auto& marker = world->CreateObject("Marker").AddComponent<CheckPoint>();
        marker.ID = 7;
        referee.checkPoints.emplace_back(&marker);
        markers.push_back(&marker);
        created.push_back(&marker);
    }
    world->RunCreation(created);
    world.Frames(1);
    std::vector<int> ids;
    for (const CheckPoint* m : markers) ids.push_back(m->ID);
    EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckPointNumberingTest,
                         ::testing::Values(Markers{"Three", {true, true, true}, {0, 1, 2}},
                                           Markers{"GapInTheMiddle", {true, false, true}, {0, 2}},
                                           Markers{"FirstSlotEmpty", {false, true, true}, {7, 7}}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace lapout::test
