/*
 * Covers scripted runs of the desktop program in two stages: SmokeScript::Parse turns text into
 * steps, and ScriptPlayer carries them out against a ScriptHost as Update is called with the
 * seconds elapsed. FakeHost stands in for the window, so the player tests need no display and pass
 * time by hand. Its log keeps the order of the actions that succeeded.
 */
#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include <set>

#include "desktop/ScriptHost.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/SmokeScript.h"

namespace lapout {
namespace {

using Kind = SmokeScript::Kind;

TEST(SmokeScript, ReadsEveryStep) {
    SmokeScript s;
    std::string error;
    // Semicolons and newlines both separate steps, spaces around a step are trimmed while those
    // inside "Game Over" stay, and the empty pieces after the last semicolons add no step, which
    // leaves seven.
    ASSERT_TRUE(SmokeScript::Parse(
        "wait 1.5; press Play\nwaitfor Game Over ;jump;key esc; shot out/a.ppm; quit;;", s, error))
        << error;
    ASSERT_EQ(s.Steps().size(), 7u);
    EXPECT_EQ(s.Steps()[0].kind, Kind::Wait);
    EXPECT_EQ(s.Steps()[0].seconds, 1.5);
    EXPECT_EQ(s.Steps()[1].kind, Kind::Press);
    EXPECT_EQ(s.Steps()[1].text, "Play");
    EXPECT_EQ(s.Steps()[2].kind, Kind::WaitFor);
    EXPECT_EQ(s.Steps()[2].text, "Game Over");
    EXPECT_EQ(s.Steps()[3].kind, Kind::Jump);
    EXPECT_EQ(s.Steps()[4].kind, Kind::Key);
    EXPECT_EQ(s.Steps()[5].text, "out/a.ppm");
    EXPECT_EQ(s.Steps()[6].kind, Kind::Quit);
}

TEST(SmokeScript, BadStepsNameTheStepAndKeepTheOldScript) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Steps are counted from 1 in errors, so the unknown "fly" after a good wait is reported as
    // step 2. A number with trailing letters, as in "1x", is refused whole.
    for (const Case c :
         {Case{"wait", "wait needs"}, Case{"wait -1", "wait needs"}, Case{"wait 1x", "wait needs"},
          Case{"press", "press needs"}, Case{"shot", "shot needs"}, Case{"key q", "key knows"},
          Case{"jump high", "takes nothing"}, Case{"wait 1; fly", "step 2"},
          Case{"dance", "unknown step"}}) {
        SCOPED_TRACE(c.text);
        SmokeScript s;
        std::string error;
        ASSERT_TRUE(SmokeScript::Parse("quit", s, error));
        EXPECT_FALSE(SmokeScript::Parse(c.text, s, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The single step left is the earlier "quit": a failed parse must not leave the good "wait
        // 1" of "wait 1; fly" behind.
        ASSERT_EQ(s.Steps().size(), 1u);
    }
}

class FakeHost : public ScriptHost {
  public:
    std::set<std::string> buttons;
    std::set<std::string> texts;
    std::vector<std::string> log;
    bool shotFails = false;

    bool PressButton(const std::string& label) override {
        // An absent button returns false and logs nothing, which the player takes as a reason to
        // try again on a later Update.
        if (buttons.count(label) == 0) return false;
        log.push_back("press " + label);
        return true;
    }
    bool TextShown(const std::string& text) const override { return texts.count(text) != 0; }
    void PressJump() override { log.push_back("jump"); }
    void PressKey(const std::string& name) override { log.push_back("key " + name); }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        if (shotFails) {
            error = "cannot write " + path;
            return false;
        }
        log.push_back("shot " + path);
        return true;
    }
    void Quit() override { log.push_back("quit"); }
};

ScriptPlayer Player(const std::string& text) {
    SmokeScript s;
    std::string error;
    // EXPECT rather than ASSERT, because googletest's fatal assertions can only be used in
    // functions returning void.
    EXPECT_TRUE(SmokeScript::Parse(text, s, error)) << error;
    return ScriptPlayer(s);
}

TEST(ScriptPlayer, WaitsThenActsOneActionPerFrame) {
    FakeHost host;
    host.buttons = {"Play"};
    ScriptPlayer p = Player("wait 0.5; press Play; jump; quit");
    p.Update(host, 0.3);
    EXPECT_TRUE(host.log.empty());
    // The two updates add up to 0.6 s, past the 0.5 s wait, and the press happens in the same
    // Update that ends the wait. Jump and quit then take one Update each, even with no time
    // passing.
    p.Update(host, 0.3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"press Play"}));
    p.Update(host, 0.0);
    p.Update(host, 0.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"press Play", "jump", "quit"}));
    EXPECT_TRUE(p.Finished());
    EXPECT_FALSE(p.Failed());
}

TEST(ScriptPlayer, PressWaitsForItsButtonThenGivesUp) {
    FakeHost host;
    ScriptPlayer p = Player("press Play; quit");
    p.Update(host, 1.0);
    EXPECT_FALSE(p.Failed());
    host.buttons = {"Play"};
    p.Update(host, 1.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"press Play"}));

    ScriptPlayer never = Player("press Nope; quit");
    // Twelve seconds without the button must exceed the player's patience, while the single second
    // above must not.
    for (int i = 0; i < 12; ++i) never.Update(host, 1.0);
    EXPECT_TRUE(never.Failed());
    EXPECT_NE(never.Error().find("Nope"), std::string::npos);
    EXPECT_TRUE(never.Finished());
}

TEST(ScriptPlayer, WaitForHoldsUntilTheTextShows) {
    FakeHost host;
    ScriptPlayer p = Player("waitfor Game Over; shot over.ppm");
    // Thirty seconds is still within the patience of waitfor, which is longer than that of press.
    p.Update(host, 30.0);
    EXPECT_TRUE(host.log.empty());
    host.texts = {"Game Over"};
    p.Update(host, 0.1);
    p.Update(host, 0.1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"shot over.ppm"}));

    ScriptPlayer never = Player("waitfor Nothing");
    never.Update(host, ScriptPlayer::kWaitForPatience + 1.0);
    EXPECT_TRUE(never.Failed());
}

TEST(ScriptPlayer, AScreenshotThatCannotBeSavedFailsTheRun) {
    FakeHost host;
    host.shotFails = true;
    ScriptPlayer p = Player("shot /nowhere/a.ppm; quit");
    p.Update(host, 0.0);
    EXPECT_TRUE(p.Failed());
    EXPECT_NE(p.Error().find("/nowhere/a.ppm"), std::string::npos);
    p.Update(host, 0.0);
    EXPECT_TRUE(host.log.empty());  // nothing after a failure, not even the quit
}

}  // namespace
}  // namespace lapout

#endif
