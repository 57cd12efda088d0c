/*
 * Turns a handful of facts into an ordered list of screens, then walks that list from the top to
 * decide whether a press reaches a given screen.
 */
#include "frontend/ScreenStack.h"

namespace lapout {

ScreenStack::ScreenStack(const Facts& facts) {
    if (facts.watching) {
        screens_.push_back(Screen::Watch);
        return;
    }
    if (facts.paused) screens_.push_back(Screen::Pause);
    if (facts.online) screens_.push_back(facts.onlineRacing ? Screen::OnlineRace : Screen::Lobby);
    if (facts.friendsOpen) screens_.push_back(Screen::Friends);
    if (facts.adOnScreen) screens_.push_back(Screen::Ad);
    if (!facts.inRace)
        screens_.push_back(Screen::Menu);
    else
        screens_.push_back(facts.raceDecided ? Screen::Result : Screen::Race);
}

bool ScreenStack::Covers(Screen screen) {
    return screen != Screen::OnlineRace && screen != Screen::Result && screen != Screen::Race &&
           screen != Screen::Menu;
}

// The match is tested before the cover, so a covering screen still takes its own presses: with
// Pause over Race, Pause gets true and Race false.
bool ScreenStack::TakesPresses(Screen screen) const {
    for (Screen shown : screens_) {
        if (shown == screen) return true;
        if (Covers(shown)) return false;
    }
    return false;
}

}  // namespace lapout
