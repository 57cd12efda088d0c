/*
 * Maps button labels to choices by comparing a pressed label with the text the current state would
 * show.
 */
#include "frontend/WatchControls.h"

#include <iterator>

#include "frontend/PlaybackSpeed.h"

namespace lapout {

const char* WatchControls::PauseLabel(const State& state) {
    if (state.ended) return "Play again";
    return state.paused ? "Play" : "Pause";
}

WatchControls::Choice WatchControls::FromLabel(const std::string& label, const State& state) {
    Choice choice;
    // While paused, "Play" toggles and "Pause" matches nothing, so a label from the other state
    // does nothing.
    if (label == PauseLabel(state)) choice.togglePause = true;
    if (label == kRestart) choice.restart = true;
    if (label == state.backLabel) choice.back = true;
    for (int i = 0; i < static_cast<int>(std::size(PlaybackSpeed::kSteps)); ++i) {
        if (label == PlaybackSpeed::Label(i)) choice.speedIndex = i;
    }
    return choice;
}

}  // namespace lapout
