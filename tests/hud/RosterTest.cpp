/*
 * Checks the list of runners shown during a race, from the creation of its rows to the marking of
 * eliminated runners. Race() builds the scene, the saved name and any template change go in next,
 * and Frames(1) then creates one row per runner and colours those whose name equals the saved one.
 * After that UpdateDeadInfo, called by the test or by an elimination in the race, finds a row by
 * name and gives it deadColor. Most checks read the outcome through Rows(), which pairs each
 * entry's name with its background colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hud/UI_Manager.h"
#include "hud/UI_PlayerInfo.h"
#include "hud/UI_PlayersInfo.h"
#include "menu/PreferenceKeys.h"
#include "platform/scene/Assets.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "support/RaceFixture.h"

namespace lapout::test {
namespace {

// The roster as (name, colour) pairs in row order.
struct Row {
    std::string name;
    Color color;
    // Lets EXPECT_EQ compare whole vectors, so a wrong name, colour, order or row count fails the
    // same check.
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> Rows(RaceFixture& race) {
    std::vector<Row> rows;
    for (const Ref<UI_PlayerInfo>& entry : race.roster().Entries())
        rows.push_back({entry->Name(), entry->bg->GetColor()});
    return rows;
}

class RosterTest : public ::testing::Test {
  protected:
    // Built after the saved name is set: the rows read it on the first frame.
    RaceFixture& Race(const std::vector<RaceRunner>& runners) {
        // Assigning destroys the race of an earlier call, so references taken from that one must
        // not be used afterwards; the loops below fetch theirs anew on each pass.
        race_ = std::make_unique<RaceFixture>(runners);
        return *race_;
    }
    std::unique_ptr<RaceFixture> race_;
};

// The background colour a row has before anything colours it.
Color TemplateColor(RaceFixture& race) {
    // A throwaway row is made from the template outside the roster, so Entries() and the panel's
    // children stay as they were. The colour is copied out before the row is destroyed.
    GameObject& fresh = race.world().Instantiate(*race.roster().infoTemplate);
    const Color color = fresh.GetComponent<UI_PlayerInfo>()->bg->GetColor();
    race.world().Destroy(fresh);
    return color;
}

TEST_F(RosterTest, OneRowPerRunnerInSceneOrderTheSavedNameHighlighted) {
    RaceFixture& race = Race({{"Ann"}, {"Bo", true}, {"Cy"}});
    race.prefs().SetString(prefs::kPlayerName, "Bo");
    // A row template with a placement and a scale of its own: rows keep the
    // template's world position and get a unit scale under the roster panel.
    const Vec3 templatePosition{4.0f, 9.0f, 0.0f};
    TemplateAsset placed = *race.roster().infoTemplate;
    placed.root["position"] = {templatePosition.x, templatePosition.y, templatePosition.z};
    placed.root["scale"] = {2.0f, 0.5f, 3.0f};
    // The swap has to come before the first frame, since the rows are made from whatever template
    // is set at that point.
    race.roster().infoTemplate = &placed;
    race.rosterPanel().SetPosition({-30.0f, 60.0f, 0.0f});

    race.Frames(1);
    const UI_PlayerInfo& any = *race.roster().Entries().at(0);
    const Color plain = TemplateColor(race);
    // If the two colours were equal, the comparison below could not tell a highlighted row from a
    // plain one.
    ASSERT_NE(plain, any.playerColor);
    EXPECT_EQ(Rows(race),
              (std::vector<Row>{{"Ann", plain}, {"Bo", any.playerColor}, {"Cy", plain}}));
    EXPECT_EQ(race.TracedNames("roster_row"), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    const auto& children = race.rosterPanel().Children();
    ASSERT_EQ(children.size(), 3u);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].Get(), &race.roster().Entries()[i]->gameObject())
            << "sibling order is row order";
        EXPECT_EQ(children[i]->LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(children[i]->Position(), templatePosition);
    }
}

TEST_F(RosterTest, AComputerRunnerCarryingTheSavedNameIsHighlightedToo) {
    // Only the first Sam is the human runner. The highlight goes by name alone, so the second Sam
    // gets it as well.
    RaceFixture& race = Race({{"Sam", true}, {"Sam"}, {"sam"}});
    race.prefs().SetString(prefs::kPlayerName, "Sam");
    race.Frames(1);
    const auto rows = Rows(race);
    const Color highlight = race.roster().Entries()[0]->playerColor;
    EXPECT_EQ(rows[0].color, highlight);
    EXPECT_EQ(rows[1].color, highlight);
    EXPECT_NE(rows[2].color, highlight) << "names compare case-sensitively";
}

// The human runner carries the saved name as every reader cleans it: its
// row is the one highlighted, whatever bytes the store holds.
TEST_F(RosterTest, AStoredNameThatIsNotCleanStillHighlightsItsRunner) {
    // The override character is dropped, the invalid byte becomes U+FFFD and the long name is cut
    // to 16 characters. The literals are split because a hex escape takes in every hex digit after
    // it, and the B of "Bo" is one.
    const std::pair<std::string, std::string> cases[] = {
        {"\xE2\x80\xAE" "Bo", "Bo"},
        {"\xFF" "Bo", "\xEF\xBF\xBD" "Bo"},
        {std::string(100000, 'x'), std::string(16, 'x')},
    };
    for (const auto& [stored, carried] : cases) {
        SCOPED_TRACE(carried);
        RaceFixture& race = Race({{"Ann"}, {carried, true}});
        race.prefs().SetString(prefs::kPlayerName, stored);
        race.Frames(1);
        const auto rows = Rows(race);
        const Color highlight = race.roster().Entries()[0]->playerColor;
        EXPECT_NE(rows[0].color, highlight);
        EXPECT_EQ(rows[1].color, highlight);
    }
}

TEST_F(RosterTest, TheDefaultNameAppliesOnlyToANameNeverSaved) {
    for (const bool saveEmpty : {false, true}) {
        SCOPED_TRACE(saveEmpty ? "empty name saved" : "nothing saved");
        // With nothing saved the name falls back to "Player1" and row 0 is highlighted. A saved
        // empty string counts as a name, so the highlight moves to row 1, whose runner has an
        // empty name.
        RaceFixture& race = Race({{"Player1"}, {""}});
        if (saveEmpty) race.prefs().SetString(prefs::kPlayerName, "");
        race.Frames(1);
        const auto rows = Rows(race);
        const Color highlight = race.roster().Entries()[0]->playerColor;
        EXPECT_EQ(rows[0].color == highlight, !saveEmpty);
        EXPECT_EQ(rows[1].color == highlight, saveEmpty);
    }
}

TEST_F(RosterTest, OnlyTheFirstOfTwoRowsWithOneNameEverTurnsDead) {
    RaceFixture& race = Race({{"Twin"}, {"Twin"}, {"Other"}});
    race.Frames(1);
    const UI_PlayerInfo& first = *race.roster().Entries()[0];
    // No name is saved and no runner is called Player1, so all three rows start out plain.
    const Color plain = TemplateColor(race);
    race.roster().UpdateDeadInfo("Twin");
    // The search starts again from the top and stops at the first Twin, already dead, so the
    // second one keeps its colour.
    race.roster().UpdateDeadInfo("Twin");
    EXPECT_EQ(Rows(race),
              (std::vector<Row>{{"Twin", first.deadColor}, {"Twin", plain}, {"Other", plain}}));
}

TEST_F(RosterTest, AnUnknownNameChangesNothing) {
    RaceFixture& race = Race({{"Ann"}, {"Bo"}});
    race.Frames(1);
    const auto before = Rows(race);
    race.roster().UpdateDeadInfo("Nobody");
    race.roster().UpdateDeadInfo("ann");
    EXPECT_EQ(Rows(race), before);
    // A name without a row leaves no trace event either.
    EXPECT_TRUE(race.TracedNames("roster_dead").empty());
}

TEST_F(RosterTest, RowsOfTheHiddenRosterStillTurnDead) {
    RaceFixture& race = Race({{"Ann"}, {"Bo"}});
    race.Frames(1);
    race.hud().GameOver();
    ASSERT_FALSE(race.rosterPanel().ActiveInHierarchy());
    // The row is recoloured through the roster's entries, which do not depend on the panel being
    // active.
    race.roster().UpdateDeadInfo("Bo");
    EXPECT_EQ(Rows(race)[1].color, race.roster().Entries()[1]->deadColor);
}

TEST_F(RosterTest, AnEliminationInTheRaceMarksTheRunnersRow) {
    RaceFixture& race = Race({{"Ann"}, {"Bo"}});
    race.Frames(1);
    race.Cross("Ann");  // Bo is out
    // Rows follow scene order, so index 1 is Bo. The race itself passed on the elimination; the
    // test never calls UpdateDeadInfo here.
    EXPECT_EQ(Rows(race)[1].color, race.roster().Entries()[1]->deadColor);
    EXPECT_NE(Rows(race)[0].color, race.roster().Entries()[0]->deadColor);
}

}  // namespace
}  // namespace lapout::test
