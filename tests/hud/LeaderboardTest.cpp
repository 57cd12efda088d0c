/*
 * Checks what the race HUD shows towards the end of a race: leaderboard rows added by
 * AddPlayerIntoLeaderBoard and the change of panels made by GameOver. Each test builds a
 * RaceFixture, calls the HUD directly and reads the outcome from the scene objects or the world's
 * trace. Tests that touch the roster run one frame first, because its rows are created then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/UI_LeaderPanel.h"
#include "hud/UI_Manager.h"
#include "hud/UI_PlayersInfo.h"
#include "platform/scene/Assets.h"
#include "platform/ui/UILabel.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

// The shipped row template with a placement and a scale of its own, so that
// the row's scale being reset and its world position being kept both show.
TemplateAsset PlacedAndScaled(const TemplateAsset& shipped, Vec3 position) {
    TemplateAsset copy = shipped;
    copy.root["position"] = {position.x, position.y, position.z};
    copy.root["scale"] = {2.0f, 3.0f, 0.5f};
    return copy;
}

TEST(LeaderboardTest, EachNewRowGoesOnTopWithThePlaceWrittenAsANumberAndAPoint) {
    RaceFixture race({{"A"}});
    const Vec3 templatePosition{5.0f, 7.0f, 0.0f};
    const TemplateAsset placed = PlacedAndScaled(*race.hud().leaderPanelTemplate, templatePosition);
    // The HUD is given only an address, so the local copy has to live until the last row is added.
    race.hud().leaderPanelTemplate = &placed;
    // With the board away from the origin, a row that kept its local position instead of its world
    // one would land at (105, 57, 0) on an unscaled, unrotated board and fail below.
    race.hud().leaderBoard->SetPosition({100.0f, 50.0f, 0.0f});

    race.hud().AddPlayerIntoLeaderBoard(12, "Far Behind");
    race.hud().AddPlayerIntoLeaderBoard(3, "Third");
    race.hud().AddPlayerIntoLeaderBoard(1, "Winner");
    EXPECT_EQ(race.Board(), (std::vector<std::string>{"1. Winner", "3. Third", "12. Far Behind"}));
    for (const ObjectRef& row : race.hud().leaderBoard->Children()) {
        EXPECT_EQ(row->LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(row->Position(), templatePosition)
            << "attached keeping the template's world position";
    }
    // The trace runs in call order, the reverse of the board: entry 0 is place 12, which now sits
    // in the bottom row.
    const auto traced = race.world().trace().EventsNamed("leaderboard_row");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0].at("place"), "12.");
    EXPECT_EQ(traced[0].at("name"), "Far Behind");
}

TEST(LeaderboardTest, UpdateStatusFillsBothLabels) {
    RaceFixture race({{"A"}});
    race.hud().AddPlayerIntoLeaderBoard(2, "x");
    auto* row = race.hud().leaderBoard->Children().front()->GetComponent<UI_LeaderPanel>();
    // Zero, a negative place and an empty name are written as given, and the second call replaces
    // both texts.
    row->UpdateStatus(0, "");
    EXPECT_EQ(row->place->Text(), "0.");
    EXPECT_EQ(row->playerName->Text(), "");
    row->UpdateStatus(-2, "Ünïcode name");
    EXPECT_EQ(row->place->Text(), "-2.");
    EXPECT_EQ(row->playerName->Text(), "Ünïcode name");
}

struct Panels {
    const char* label;
    bool hasGameOverPanel;
    bool hasRoster;
};

class GameOverTest : public ::testing::TestWithParam<Panels> {};

TEST_P(GameOverTest, ShowsThePanelAndHidesTheRosterWhicheverIsThere) {
    const Panels& c = GetParam();
    RaceFixture race({{"A"}, {"B"}});
    race.Frames(1);
    GameObject& panel = race.gameOverPanel();
    GameObject& roster = race.rosterPanel();
    ASSERT_FALSE(panel.ActiveSelf());
    ASSERT_TRUE(roster.ActiveSelf());
    if (!c.hasGameOverPanel) race.hud().gameOverPanel = ObjectRef();
    if (!c.hasRoster) race.hud().playersInfo = ObjectRef();

    // The second call shows that GameOver sets the states and does not toggle them.
    for (int call = 0; call < 2; ++call) {
        race.hud().GameOver();
        EXPECT_EQ(panel.ActiveSelf(), c.hasGameOverPanel);
        // Without its reference the HUD cannot hide the roster, so the roster stays active exactly
        // when hasRoster is false.
        EXPECT_EQ(roster.ActiveSelf(), !c.hasRoster);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverTest,
                         ::testing::Values(Panels{"Both", true, true},
                                           Panels{"NoPanel", false, true},
                                           Panels{"NoRoster", true, false}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(LeaderboardTest, RowsAndDeadMarksStillArriveAfterGameOver) {
    RaceFixture race({{"A"}, {"B"}});
    race.Frames(1);
    race.hud().GameOver();
    race.hud().AddPlayerIntoLeaderBoard(2, "B");
    race.roster().UpdateDeadInfo("B");
    EXPECT_EQ(race.Board(), (std::vector<std::string>{"2. B"}));
    EXPECT_EQ(race.TracedNames("roster_dead"), (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace lapout::test
