#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

// Where a race stands. A race only moves forward through these; a loss of
// the human runner does not end it (the others race on to a winner).
enum class RacePhase {
    Countdown,  // runners frozen on the grid
    Racing,
    Won,   // the last runner left is named; the win sequence plays
    Over,  // the game-over panel is up after a win: the result is final
};

// One row of the final board.
struct RaceStanding {
    // Runners out at the same lap close share a place.
    std::int32_t place = 0;
    std::string name;
    bool human = false;
};

// What a race tells the rest of the program about itself: the headless
// summary, replays and online play read this rather than the trace, so a
// renamed trace event cannot silently change what they report.
struct RaceResult {
    RacePhase phase = RacePhase::Countdown;
    std::string winner;  // empty until the phase is Won
    bool humanWon = false;
    // The human runner has been eliminated (the game-over panel came up at once).
    bool humanOut = false;
    // From first place down: the winner on top once named, then the runners
    // in the reverse order they went out.
    std::vector<RaceStanding> standings;
};

}  // namespace lapout
