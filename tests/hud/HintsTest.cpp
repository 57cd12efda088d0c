/*
 * Tests the race hints at two levels. The table-driven part steps a bare HintCoach through made-up
 * moments at a fixed frame time and checks the hint shown and the moves learned. The last test
 * runs RaceHints in a real scene, reads the hint off the label, and looks in the preference store
 * and the trace to see that a learned move lasts into the next race and is written just once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HintCoach.h"
#include "hud/RaceHints.h"
#include "menu/PreferenceKeys.h"
#include "platform/ui/UILabel.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

using Hint = HintCoach::Hint;
using Moment = HintCoach::Moment;

// Turns the frame counts in the cases into time: 30 frames are half a second, 170 about 2.8 s.
constexpr float kFrame = 1.0f / 60.0f;

// Moments of a runner's life, each held for some frames.
Moment Ground(int jumpsMade = 0) {
    // Filled by position, so a change to the order of Moment's fields must be followed here and in
    // the two helpers below. The first flag is true in all three, the second only on the ground,
    // the third only at a wall.
    return {true, true, false, 2, jumpsMade, 0};
}
// The jump counts are running totals, so later steps of a case must not let them fall: a runner
// that lands after two jumps is Ground(2), not Ground().
Moment Air(int jumpsLeft, int jumpsMade, int wallJumps = 0) {
    return {true, false, false, jumpsLeft, jumpsMade, wallJumps};
}
Moment Wall(int jumpsMade = 0, int wallJumps = 0) {
    return {true, false, true, 2, jumpsMade, wallJumps};
}

// Only the last frame's hint is checked, so a change partway needs a step of its own. A step needs
// at least one frame, or it reads as Hint::None.
struct Step {
    Moment moment;
    int frames;
    Hint expected;  // after the last of those frames
};

struct CoachCase {
    // Becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // In the order jump, double jump, wall jump: {true, false, false} knows only the first.
    HintCoach::Learned learned;
    std::vector<Step> steps;
    HintCoach::Learned learnedAfter;
};

class HintCoachTest : public ::testing::TestWithParam<CoachCase> {};

TEST_P(HintCoachTest, ShowsEachHintWhenItsMomentComesAndRetiresItOnceDone) {
    const CoachCase& c = GetParam();
    // One coach lives through all the steps, so its timers and counts carry over. That is how 80
    // frames on the ground still show the double jump hint while 20 more, 100 in all, outlast the
    // 90-frame hold, and how wall time adds up to the stuck hint between frames 170 and 190.
    HintCoach coach(c.learned);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        Hint shown = Hint::None;
        for (int f = 0; f < c.steps[i].frames; ++f) shown = coach.Update(c.steps[i].moment, kFrame);
        EXPECT_EQ(shown, c.steps[i].expected) << "step " << i;
    }
    // Checked after the last step, so a case also fails when a move counts as learned merely
    // because its hint was shown.
    EXPECT_EQ(coach.learned().jump, c.learnedAfter.jump);
    EXPECT_EQ(coach.learned().doubleJump, c.learnedAfter.doubleJump);
    EXPECT_EQ(coach.learned().wallJump, c.learnedAfter.wallJump);
}

// 90 frames is 1.5 s, the hold; 100 frames outlasts it.
INSTANTIATE_TEST_SUITE_P(
    Moves, HintCoachTest,
    ::testing::Values(
        CoachCase{"FrozenAtTheStartLineNothing", {}, {{Moment{}, 30, Hint::None}}, {}},
        CoachCase{"OnTheGroundTheJumpHintUntilTheFirstJump",
                  {},
                  {{Ground(), 30, Hint::Jump}, {Air(1, 1), 1, Hint::DoubleJump}},
                  {true, false, false}},
        CoachCase{"TheSecondJumpRetiresTheAirHintAtOnce",
                  {true, false, false},
                  {{Air(1, 1), 10, Hint::DoubleJump},
                   {Air(0, 2), 1, Hint::None},
                   {Ground(2), 5, Hint::None}},
                  {true, true, false}},
        CoachCase{"AHintStaysReadableForTheHoldAfterItsMomentPasses",
                  {true, false, false},
                  {{Air(1, 1), 10, Hint::DoubleJump},
                   {Ground(1), 80, Hint::DoubleJump},
                   {Ground(1), 20, Hint::None}},
                  {true, false, false}},
        CoachCase{"AtAWallTheWallHintTakesOverAndAWallJumpRetiresIt",
                  {true, true, false},
                  {{Wall(), 20, Hint::WallJump},
                   {Air(1, 1, 1), 1, Hint::None},
                   {Wall(1, 1), 20, Hint::None}},
                  {true, true, true}},
        CoachCase{"LearnedMovesShowNothing",
                  {true, true, true},
                  {{Ground(), 30, Hint::None}, {Wall(), 60, Hint::None}},
                  {true, true, true}},
        CoachCase{
            "LoopingAtTheWallShowsTheStuckHintEvenOnceLearned",
            {true, true, true},
            {{Wall(), 170, Hint::None}, {Wall(), 20, Hint::Stuck}, {Air(1, 1, 1), 1, Hint::None}},
            {true, true, true}},
        CoachCase{
            "TimeAwayFromWallsForgetsEarlierSlides",
            {true, true, true},
            {{Wall(), 150, Hint::None}, {Ground(), 250, Hint::None}, {Wall(), 150, Hint::None}},
            {true, true, true}},
        CoachCase{"OutOfTheRaceHidesTheHint",
                  {},
                  {{Ground(), 10, Hint::Jump}, {Moment{}, 1, Hint::None}},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A human runner standing still on a floor, with the hints wired as the
// shipped levels wire them.
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 2]}]},
  {"id": "you", "name": "You", "tag": "Player", "template": "templates/runner.json", "position": [0, 0.501, 0],
   "yaw": 90, "components": [{"type": "CharacterMovement", "moveSpeed": 0, "jumpForce": 10, "gravityMultiplyier": 0.1}]},
  {"id": "hud", "name": "HUD", "components": [{"type": "RaceHints", "label": "text", "panel": "panel"}],
   "children": [{"id": "panel", "name": "Panel", "components": [{"type": "UIImage"}],
                 "children": [{"id": "text", "name": "Text", "components": [{"type": "UILabel"}]}]}]}
]})";

// Loads the scene into a world it only borrows, so that two races in turn can share one preference
// store. The runner pointer belongs to the loaded scene and is good only while that scene stays.
struct HintScene {
    explicit HintScene(TestWorld& t) : test(t) {
        test.LoadScene(kScene);
        test.Frames(1);
        runner = test->FindWithTag("Player")->GetComponent<CharacterMovement>();
        // The runner has to be released before the race hints can come; the ten frames after it
        // give the first one time to show.
        runner->Unfreze();
        test.Frames(10);
    }
    std::string Shown() {
        GameObject* panel = test->FindByName("Panel");
        // The panel decides: text still in the label of a hidden panel counts as no hint.
        if (!panel->ActiveSelf()) return "";
        return test->FindByName("Text")->GetComponent<UILabel>()->Text();
    }
    TestWorld& test;
    CharacterMovement* runner = nullptr;
};

TEST(RaceHintsTest, AMoveMadeOnceIsRememberedAndItsHintNeverComesBack) {
    TestWorld test;
    {
        HintScene race(test);
        EXPECT_EQ(race.Shown(), "Space / tap to jump");
        EXPECT_FALSE(test.prefs().HasKey(prefs::kLearnedJump));
        race.runner->Jump();
        test.Frames(3);
        // The runner is still in the air with a jump left, so the next hint follows at once
        // instead of waiting out the hold of the first.
        EXPECT_EQ(race.Shown(), "Jump again in the air");
        EXPECT_EQ(test.prefs().GetInt(prefs::kLearnedJump, 0), 1);
        // Showing the double jump hint is not enough to store the move; it has to be made.
        EXPECT_FALSE(test.prefs().HasKey(prefs::kLearnedDoubleJump));
    }
    // The next race, with the same store.
    HintScene next(test);
    // On the ground as before, but the coach now starts from the stored moves, so the jump hint
    // stays away.
    EXPECT_EQ(next.Shown(), "");
    next.runner->Jump();
    test.Frames(3);
    // The first race accounts for the one write expected; the jump just made must not add a
    // second. Each matching key adds 1, any other 0.
    int writes = 0;
    for (const auto& e : test->trace().EventsNamed("pref_write"))
        writes += e.at("key") == prefs::kLearnedJump;
    EXPECT_EQ(writes, 1) << "a known move is not written again";
}

}  // namespace
}  // namespace lapout::test
