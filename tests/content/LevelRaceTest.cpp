// Every shipped level, raced headless with the human runner on autoplay:
// one winner, a full leaderboard, within five minutes of game time, and
// nobody ever leaves the course.
#include <gtest/gtest.h>

#include <string>

#include "content/HeadlessRace.h"

namespace lapout::test {
namespace {

constexpr int kLevels = 10;
constexpr double kRaceLimitSeconds = 300.0;

void ExpectOneCleanRace(int level, std::uint64_t seed) {
    SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
    HeadlessRunSettings settings;
    settings.scene = level;
    settings.seed = seed;
    settings.maxSeconds = kRaceLimitSeconds;
    const HeadlessRun run = RunHeadless(settings);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.summary.races, 1) << "no game-over panel after a winner within 5 minutes:\n"
                                    << run.out;
    const HeadlessRunner::FinishedRace& race = run.summary.results.front();
    EXPECT_LE(race.seconds, kRaceLimitSeconds);
    ASSERT_EQ(run.runnersPerRace.size(), 1u);

    // Every runner is on the board once, the winner on top and alone there.
    ASSERT_EQ(race.leaderboard.size(), run.runnersPerRace.front()) << run.out;
    EXPECT_EQ(race.leaderboard.front(), "1. " + race.winner);
    int firstPlaces = 0;
    int previousPlace = 0;
    for (const std::string& row : race.leaderboard) {
        const int place = std::stoi(row);
        if (place == 1) ++firstPlaces;
        EXPECT_GE(place, previousPlace) << "board out of order: " << row;
        previousPlace = place;
    }
    EXPECT_EQ(firstPlaces, 1);
    EXPECT_TRUE(run.outOfBounds.empty()) << run.outOfBounds.front();
}

class LevelRace : public ::testing::TestWithParam<int> {};

TEST_P(LevelRace, EndsWithOneWinnerOnAFullBoardInsideTheCourse) {
    for (std::uint64_t seed : {1u, 2u, 3u}) ExpectOneCleanRace(GetParam(), seed);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRace, ::testing::Range(1, kLevels + 1));

// The long sweep: twenty seeds a level. Its test names start with "Soak/"
// so that the everyday run can leave it out.
class LevelRaceTwentySeeds : public ::testing::TestWithParam<int> {};

TEST_P(LevelRaceTwentySeeds, EachEndsWithOneWinnerOnAFullBoardInsideTheCourse) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) ExpectOneCleanRace(GetParam(), seed);
}

INSTANTIATE_TEST_SUITE_P(Soak, LevelRaceTwentySeeds, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace lapout::test
