/*
 * Asks the page to buzz when an event says the player is eliminated.
 */
#include "web/OutBuzz.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, lapout_buzz, (), {
    if (window.LapoutUi) window.LapoutUi.buzz();
});
// clang-format on

namespace lapout {

void OutBuzz::React(const std::vector<RaceEvent>& events) {
    for (const RaceEvent& e : events) {
        if (e.kind == RaceEvent::Kind::Eliminated && e.player) {
            lapout_buzz();
            // One buzz per batch, whatever events follow.
            return;
        }
    }
}

}  // namespace lapout
