/*
 * Maps a button's text to a choice by exact, case-sensitive match; a label that belongs to the
 * other mode's panel gives None.
 */
#include "frontend/PauseChoices.h"

namespace lapout {

PauseChoices::Choice PauseChoices::FromLabel(Mode mode, const std::string& label) {
    if (label == "Quit") return Choice::Quit;
    if (mode == Mode::Menu) return label == "Close" ? Choice::Resume : Choice::None;
    if (label == "Resume") return Choice::Resume;
    if (label == "Restart") return Choice::Restart;
    if (label == "Menu") return Choice::Menu;
    return Choice::None;
}

}  // namespace lapout
