#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"

namespace lapout {

class GameManager;
class GameRuntime;
class RaceRecorder;
class ReplayShelf;
struct Replay;
class World;
struct RaceResult;

// Plays the game without a window at a fixed frame rate, as fast as the
// machine allows: from the start scene through K races (pressing the menu's
// Play and the game-over panel's next-race control like a player would),
// with the human runner's jumps from an input file or from autoplay.
// --max-seconds bounds each scene, counted from its load, so a long series
// of races is never cut short while a stuck one still ends the run.
class HeadlessRunner {
  public:
    struct FinishedRace {
        std::int32_t sceneIndex = -1;
        std::string winner;
        bool humanWon = false;
        // Game seconds from the race scene's load to its game-over panel.
        double seconds = 0.0;
        // The board from the top: "1. Name".
        std::vector<std::string> leaderboard;
    };
    struct Summary {
        std::int32_t races = 0;
        std::int32_t wins = 0;
        double gameSeconds = 0.0;
        std::uint64_t frames = 0;
        // The last race's board from the top: "1. Name".
        std::vector<std::string> leaderboard;
        std::vector<FinishedRace> results;
        // The saved progress when the run ended.
        std::int32_t currentLevel = 0;
        std::int32_t nextLevel = 0;
        float progress = 0.0f;
    };
    // Called after every frame (tests watch the runners with it).
    using FrameObserver = std::function<void(World&)>;

    HeadlessRunner(GameRuntime& runtime, const Options& options, std::ostream& out,
                   std::ostream& err);
    ~HeadlessRunner();

    void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

    // The exit code of a run that --max-seconds stopped before the races
    // asked for were finished.
    static constexpr int kStoppedByTimeLimit = 3;

    // Returns the process exit code: 0, 1 when a scene file is bad, a
    // handler failed inside a frame (reported on `err` with the object) or
    // the --record file could not be written, or kStoppedByTimeLimit.
    int Run();
    const Summary& Result() const { return summary_; }

  private:
    // The match of the scene under way, or nullptr on the menu.
    const GameManager* Match() const;
    void OnSceneLoaded();
    void BetweenFrames();
    void Perform(const InputScript::Action& action, std::uint64_t frame);
    void CountRace(const RaceResult& race);
    // Presses the first button whose click reaches operation `operation` of
    // a T on the button's target object, as a player's click would.
    template <class T>
    bool PressButtonCalling(const std::string& operation);
    void PrintProgress(bool final);
    void ReadSavedProgress();
    void PrintSummary();
    // True when the scene under way has run out of its --max-seconds, or the
    // whole run out of its share; says which on stderr.
    bool OutOfTime();
    // Every race's replay goes to the data folder's replays when --data-dir
    // names one, and the last race's also to --record.
    void KeepReplays(bool runEnded);
    void KeepReplay(const Replay& replay, bool last);

    GameRuntime& runtime_;
    World& world_;
    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    InputScript input_;
    Summary summary_;
    FrameObserver observer_;
    bool progressOnTerminal_ = false;
    double nextProgress_ = 0.0;

    std::uint64_t seenSceneLoads_ = 0;
    double sceneStartTime_ = 0.0;
    std::uint64_t sceneStartFrame_ = 0;
    bool playPressed_ = false;
    bool nextRaceWanted_ = false;  // a race ended and --races asks for another
    bool raceCounted_ = false;  // the race of this scene is in the summary
    std::unique_ptr<RaceRecorder> recorder_;
    std::unique_ptr<ReplayShelf> shelf_;  // the data folder's replays, when this run holds it
    bool recordFailed_ = false;           // --record could not be written
};

}  // namespace lapout
