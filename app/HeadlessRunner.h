#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"

namespace lapout {

class GameRuntime;
class World;

// Plays the game without a window at a fixed frame rate, as fast as the
// machine allows: from the start scene through K races (pressing the menu's
// Play and the game-over panel's next-race control like a player would),
// with the human runner's jumps from an input file or from autoplay.
class HeadlessRunner {
public:
    struct Summary {
        std::int32_t races = 0;
        std::int32_t wins = 0;
        double gameSeconds = 0.0;
        std::uint64_t frames = 0;
        // The last race's board from the top: "1. Name".
        std::vector<std::string> leaderboard;
    };

    HeadlessRunner(GameRuntime& runtime, const Options& options, std::ostream& out, std::ostream& err);

    // Returns the process exit code: 0, or 1 when a scene file is bad.
    int Run();
    const Summary& Result() const { return summary_; }

private:
    void WatchTrace();
    void BetweenFrames();
    bool PressButton(const std::string& component, const std::string& operation);
    void PrintProgress(bool final);

    GameRuntime& runtime_;
    World& world_;
    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    InputScript input_;
    Summary summary_;
    bool progressOnTerminal_ = false;
    double nextProgress_ = 0.0;

    // What the trace told about the race under way.
    bool winnerNamed_ = false;
    bool humanWon_ = false;
    bool raceOver_ = false;
    std::vector<std::string> boardRows_;  // in the order they were added
    std::int32_t lastSceneIndex_ = -2;
    double sceneStartTime_ = 0.0;
};

}  // namespace lapout
