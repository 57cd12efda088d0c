#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/PreferenceKeys.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

const std::string kSmallRace = std::string(LAPOUT_TEST_DATA) + "/race_small.json";

// Plays the race until the winner's game-over panel is up (or 3 minutes of
// game time have passed) and returns every trace event as text.
std::vector<std::string> PlayToTheEnd(RaceFixture& race) {
    for (int frame = 0; frame < 180 * 60; ++frame) {
        race.Frames(1);
        const auto wins = race.world().trace().EventsNamed("win");
        if (!wins.empty() && race.world().Time() > wins[0].at("time").get<float>() + 2.5f) break;
    }
    std::vector<std::string> events;
    for (const auto& e : race.world().trace().Events()) events.push_back(e.dump());
    return events;
}

TEST(RaceSceneTest, ASmallRacePlaysFromCountdownToAWinnerWithAFullBoard) {
    RaceFixture race(RaceFixture::FromFile{}, kSmallRace, 7);
    PlayToTheEnd(race);

    const auto winners = race.TracedNames("win");
    ASSERT_EQ(winners.size(), 1u);
    const std::vector<std::string> board = race.Board();
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(board[0], "1. " + winners[0]);
    // Every runner once; places never rise from the top down.
    std::vector<std::string> names;
    int previousPlace = 0;
    for (const std::string& row : board) {
        const int place = std::stoi(row);
        EXPECT_GE(place, previousPlace) << row;
        previousPlace = place;
        names.push_back(row.substr(row.find(' ') + 1));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo", "Di", "You"}));

    EXPECT_EQ(race.prefs().GetFloat(prefs::kProgress, -1.0f), 0.5f);
    EXPECT_TRUE(race.gameOverPanel().ActiveSelf());
    EXPECT_FALSE(race.rosterPanel().ActiveSelf());
    EXPECT_GE(race.LogCount("1st!"), 3);
    EXPECT_EQ(race.world().trace().EventsNamed("eliminate").size(), 3u);
    EXPECT_FALSE(race.world().trace().EventsNamed("finish_cross").empty());
}

// The singletons point at the newest scene's components, so each race is
// loaded only once the one before it has been played out.
std::vector<std::string> PlayedRace(std::uint64_t seed) {
    RaceFixture race(RaceFixture::FromFile{}, kSmallRace, seed);
    auto events = PlayToTheEnd(race);
    EXPECT_EQ(race.TracedNames("win").size(), 1u) << "seed " << seed;
    return events;
}

TEST(RaceSceneTest, TheSameSeedPlaysTheSameRace) {
    const auto first = PlayedRace(11);
    const auto second = PlayedRace(11);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace lapout::test
