#include "frontend/AdHold.h"

#include "app/GameRuntime.h"
#include "frontend/LogicDriver.h"

namespace lapout {

AdHold::AdHold(GameRuntime& runtime, LogicDriver& logic) : runtime_(runtime), logic_(logic) {
    logic_.HoldWhile([this] { return AdOnScreen(); });
}

bool AdHold::AdOnScreen() const {
    // The intro holds the game too: the level it leads to waits for the answer.
    const AdMediationService& ads = runtime_.ads();
    return ads.CurrentFullScreenAd().has_value() || ads.CurrentIntro().has_value();
}

void AdHold::Update(double realSeconds) {
    // A paused game stops the ad too: the player has stepped away from both.
    if (logic_.Paused() || !AdOnScreen()) return;
    runtime_.AdvanceAdClock(realSeconds);
}

}  // namespace lapout
