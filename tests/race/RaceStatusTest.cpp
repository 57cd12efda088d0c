#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/RaceBriefing.h"
#include "race/RaceStatus.h"

namespace lapout {
namespace {

// Six runners, one out per lap: five laps, counted down as runners go.
TEST(RaceStatus, LapsToRunComeFromTheRunnersStillIn) {
    struct Case {
        int closed, in;
        const char* text;
    };
    for (const Case c : {Case{0, 6, "Lap 1 of 5"}, Case{1, 5, "Lap 2 of 5"}, Case{4, 2, "Lap 5 of 5"},
                         // two out at one close: the race is a lap shorter
                         Case{1, 4, "Lap 2 of 4"}, Case{5, 1, "Lap 5 of 5"}}) {
        EXPECT_EQ(RaceStatus::LapText(c.closed, c.in), c.text) << c.closed << " closed, " << c.in;
    }
}

// More crossings first; among equals, whoever crossed earlier; then list order.
TEST(RaceStatus, PlacesRankCrossingsThenWhoCrossedFirst) {
    const std::vector<RaceStatus::Entry> entries = {
        {1, 500, true}, {2, 900, false}, {1, 400, false}, {0, 0, false}, {0, 0, false}};
    EXPECT_EQ(RaceStatus::Places(entries), (std::vector<std::int32_t>{3, 1, 2, 4, 5}));
}

TEST(RaceBriefing, NamesTheCourseAmongTheOpenOnes) {
    EXPECT_EQ(RaceBriefing::CourseText(2, 3, 10), "Course 2 of 3");
    EXPECT_EQ(RaceBriefing::CourseText(1, 2, 10), "Course 1 of 2");
    EXPECT_EQ(RaceBriefing::CourseText(7, 15, 10), "Course 7 of 10") << "no more than the build has";
    EXPECT_EQ(RaceBriefing::CourseText(4, 2, 10), "Course 4 of 4") << "a course chosen outside Play";
}

}  // namespace
}  // namespace lapout
