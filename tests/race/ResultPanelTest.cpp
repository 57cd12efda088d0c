/*
 * Checks what the game-over panel tells the player, at two levels. The describe cases pass
 * hand-built results straight to ResultPanel::Describe and need no scene. The later tests run a
 * RaceFixture world, close laps with Cross, and read the words and the bar back from the scene's
 * labels and image. The saved progress matters only in the win cases, where it has to be set
 * before the scene is loaded again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/PreferenceKeys.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "race/RaceResult.h"
#include "race/ResultPanel.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

// Builds a result from standings and a winner and derives the human flags. A human has won only
// with place 1 and a winner named; otherwise that human is out, so {5, "Me", true} with no winner
// gives humanOut. The winner's name is not compared with the human's, and without a human both
// flags keep their defaults.
RaceResult Race(std::vector<RaceStanding> standings, std::string winner = "") {
    RaceResult r;
    r.standings = std::move(standings);
    r.winner = std::move(winner);
    // The loop reads r's own fields because both parameters have been moved from by now.
    for (const RaceStanding& s : r.standings) {
        if (s.human && s.place == 1 && !r.winner.empty()) r.humanWon = true;
        if (s.human && !(s.place == 1 && !r.winner.empty())) r.humanOut = true;
    }
    return r;
}

// The name becomes part of the test's name, so it must be unique within its suite and hold only
// letters, digits and underscores.
struct DescribeCase {
    const char* name;
    RaceResult race;
    // Passed apart from the standings, which may list only the places settled so far: one case has
    // two standings in a race of six.
    std::size_t runners;
    std::string title;
    std::string detail;
};

class ResultPanelDescribeTest : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(ResultPanelDescribeTest, SaysWhatHappenedToThePlayer) {
    const DescribeCase& c = GetParam();
    const ResultPanel::Summary s = ResultPanel::Describe(c.race, c.runners);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.detail, c.detail);
}

// With the human out, the detail line depends on whether a winner is named yet. Without a human
// the winner moves up into the title and the detail stays empty.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultPanelDescribeTest,
    ::testing::Values(
        DescribeCase{"Won", Race({{1, "Me", true}, {2, "Bo"}, {3, "Ann"}}, "Me"), 3, "You win!",
                     "1st of 3"},
        DescribeCase{"OutWhileTheRaceGoesOn", Race({{5, "Me", true}, {6, "Ann"}}), 6,
                     "Out: 5th of 6", "The race goes on without you"},
        DescribeCase{"OutAndTheWinnerNamedLater", Race({{1, "Ann"}, {2, "Me", true}}, "Ann"), 2,
                     "Out: 2nd of 2", "Winner: Ann"},
        DescribeCase{"OutSharingAPlaceAtOneLapClose", Race({{3, "Me", true}, {3, "Ann"}}), 3,
                     "Out: 3rd of 3", "The race goes on without you"},
        DescribeCase{"NoHumanRunner", Race({{1, "Bo"}, {2, "Ann"}}, "Bo"), 2, "Winner: Bo", ""},
        DescribeCase{"NothingDecided", Race({}), 4, "Race over", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// 11, 12, 13 and 111 take "th" in spite of their last digit, while 21, 22 and 102 go back to "st"
// and "nd".
TEST(ResultPanelTest, OrdinalsReadAsEnglish) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},  {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {102, "102nd"}, {111, "111th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(ResultPanel::Ordinal(place), text);
}

// Looks each object up by name on every call, so no pointer into the scene is kept between reads.
// The fixture must outlive it.
struct Panel {
    explicit Panel(RaceFixture& r) : race(r) {}
    std::string Text(const char* name) const {
        GameObject* o = race.world().FindByName(name);
        return o->GetComponent<UILabel>()->Text();
    }
    float Fill() const {
        return race.world().FindByName("ProgressBar")->GetComponent<UIImage>()->FillAmount();
    }
    RaceFixture& race;
};

// The panel already reads the result in the frame it is shown: a player never
// sees it with the wrong words.
TEST(ResultPanelTest, ALossIsToldAsThePanelShowsAndTheWinnerIsAddedWhenNamed) {
    RaceFixture race({{"Ann"}, {"Me", true}, {"Bo"}});
    race.Frames(1);
    race.Cross("Ann");
    race.Cross("Bo");  // lap 1 closes: Me is out, 3rd of 3
    ASSERT_TRUE(race.gameOverPanel().ActiveSelf());
    Panel panel(race);
    EXPECT_EQ(panel.Text("Title"), "Out: 3rd of 3");
    EXPECT_EQ(panel.Text("Detail"), "The race goes on without you");
    EXPECT_EQ(panel.Text("StayNote"), ResultPanel::kStayNote);

    race.Frames(15);
    race.Cross("Ann");  // Bo is out; Ann wins
    race.RunFor(0.5f);
    EXPECT_EQ(panel.Text("Title"), "Out: 3rd of 3");
    EXPECT_EQ(panel.Text("Detail"), "Winner: Ann");
    EXPECT_EQ(panel.Text("StayNote"), "") << "the end has come: staying has moved the bar";
}

struct ProgressCase {
    const char* name;
    std::int32_t nextLevel;
    float progress;
    // In these cases a win adds one part in nextLevel: a half towards level 2 (0.5 to 1.0), a
    // third towards level 3 (0.333 to 0.667).
    float filledTo;
    std::string unlocked;
};

class ResultPanelProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// A win moves the saved progress; the bar fills from where it stood to where
// the win took it, all the way on a level-up.
TEST_P(ResultPanelProgressTest, TheBarFillsToTheNewProgress) {
    const ProgressCase& c = GetParam();
    const std::vector<RaceRunner> runners = {{"Me", true}, {"Ann"}};
    RaceFixture race(runners);
    race.prefs().SetInt(prefs::kNextLevel, c.nextLevel);
    race.prefs().SetInt(prefs::kCurrentLevel, c.nextLevel - 1);
    race.prefs().SetFloat(prefs::kProgress, c.progress);
    // The scene was loaded before the values were set: load it again, as the game does for every
    // race.
    TempDir dir;
    race.world().LoadSceneFileNow(dir.Write("race.json", RaceFixture::SceneJson(runners)));
    race.Frames(1);
    race.Cross("Me");   // Ann is out
    race.RunFor(2.5f);  // the win sequence shows the panel after 2 s
    Panel panel(race);
    ASSERT_TRUE(race.gameOverPanel().ActiveSelf());
    EXPECT_EQ(panel.Text("Title"), "You win!");
    EXPECT_EQ(panel.Text("Detail"), "1st of 2");
    EXPECT_EQ(panel.Text("ProgressCaption"), "Level " + std::to_string(c.nextLevel - 1) +
                                                 " to level " + std::to_string(c.nextLevel));
    EXPECT_EQ(panel.Text("Unlocked"), c.unlocked);
    // About half a second has passed since the panel came up, so the bar must still be short of
    // its goal.
    EXPECT_LT(panel.Fill(), c.filledTo) << "it fills over time, not at once";
    race.RunFor(3.0f);
    EXPECT_FLOAT_EQ(panel.Fill(), c.filledTo);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, ResultPanelProgressTest,
    ::testing::Values(ProgressCase{"HalfWay", 2, 0.0f, 0.5f, ""},
                      ProgressCase{"LevelUp", 2, 0.5f, 1.0f, "Level 2 unlocked!"},
                      ProgressCase{"ThirdOfTheWay", 3, 0.33333334f, 0.6666667f, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lapout::test
