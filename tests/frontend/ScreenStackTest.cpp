/*
 * Feeds sets of facts about the game into a ScreenStack and checks which screens come out, from
 * the top down, and which of them take presses. Each table row builds its own stack, so rows share
 * no state and can be added in any order. The rows pair single facts with combinations, because
 * what matters is which screen wins or stays visible when several facts hold at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/ScreenStack.h"

namespace lapout {
namespace {

using Screen = ScreenStack::Screen;

TEST(ScreenStack, ScreensComeInOneOrderAndTheCoveringOnesKeepPresses) {
    struct Case {
        const char* what;
        // Designated initialisers must follow the field order of Facts; fields a row leaves out
        // keep their defaults.
        ScreenStack::Facts facts;
        std::vector<Screen> topFirst;
        bool gameTakesPresses;
    };
    const Case cases[] = {
        {"the menu", {}, {Screen::Menu}, true},
        {"a race", {.inRace = true}, {Screen::Race}, true},
        {"a decided race", {.inRace = true, .raceDecided = true}, {Screen::Result}, true},
        {"paused under an ad",
         {.paused = true, .adOnScreen = true, .inRace = true},
         {Screen::Pause, Screen::Ad, Screen::Race},
         false},
        {"the friends form", {.friendsOpen = true}, {Screen::Friends, Screen::Menu}, false},
        {"a lobby", {.online = true}, {Screen::Lobby, Screen::Menu}, false},
        // The roster and the leave offer leave the race's own controls usable.
        {"an online race",
         {.online = true, .onlineRacing = true, .inRace = true},
         {Screen::OnlineRace, Screen::Race},
         true},
        {"watching, whatever lies under it",
         {.watching = true, .paused = true, .inRace = true},
         {Screen::Watch},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenStack stack(c.facts);
        EXPECT_EQ(stack.TopFirst(), c.topFirst);
        EXPECT_EQ(stack.TakesPresses(stack.Game()), c.gameTakesPresses);
        // Holds in every row, even where the game below is blocked: paused under an ad, Pause
        // still takes presses while Race does not.
        EXPECT_TRUE(stack.TakesPresses(stack.Top()));
    }
}

}  // namespace
}  // namespace lapout
