#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/lockstep/RoomMessages.h"
#include "platform/replay/Replay.h"

namespace lapout {

class GameManager;
class GameRuntime;
class LockstepSchedule;
class RaceCatchUp;
class RaceRecorder;
class RollbackStepper;
class RoomLink;

// One machine's part in an online race, for any frontend: joins or opens a
// room through a RoomLink, waits in the lobby, loads the agreed scene with
// the agreed seed and seats the players on its runners, then runs race
// frames: its own player's presses at once, the others' on a prediction
// that is put right when their inputs arrive (RollbackStepper), or, for a
// world without an arena, only once every input is known (lockstep). It
// never blocks: call Poll() every drawn frame and StepFrame() for every
// logic frame that is due; while StepFrame() says no, keep drawing and show
// Status(). Every 60 frames it sends the race's state hash to the server,
// which compares the machines': one out of step with the others leaves the
// race and saves the race's replay as a bug report. A machine the room lost
// for a while (or whose connection dropped) rejoins by the room's code and
// its name, re-runs the race from the room's input log (RaceCatchUp) and
// races on. The room's host starts a race with whoever is in, and after the
// result the room's next one.
class OnlineSession {
  public:
    struct Config {
        std::string roomCode;  // empty: ask the server for a new room and its code
        std::uint8_t players = 2;
        std::int32_t sceneIndex = -1;  // the room's scene when this machine opens it
        std::string playerName;        // empty: the saved player name
        double fps = 60.0;
        // Where a race that went out of step leaves its replay; empty: nowhere.
        std::filesystem::path bugReportDir;
        // Seconds on a steady clock; tests pass their own.
        std::function<double()> clock;
        // How many frames past the last certain one the race may run on a
        // prediction of the others' presses before it waits for them: enough
        // for another's press to come a round trip of 250 ms and its jitter
        // through the server (a re-run of them all costs well under 0.1 ms); 0
        // waits for every input (lockstep). Rolling back needs the world in
        // an arena (GameRuntime::Config::worldArenaBytes); without one the
        // race waits as with 0.
        std::uint64_t rollbackFrames = 20;
    };

    enum class Phase {
        Joining,   // asked the server for the room
        Lobby,     // in the room, waiting for the others
        Racing,    // the race's scene is loaded
        Finished,  // the race has its result and its game-over panel is up
        Stopped,   // the connection failed, the room refused, or the machines went out of step
    };

    struct Player {
        std::string name;
        // Gone before the race had its result: the runner ran on without
        // presses. The same on every machine.
        bool left = false;
        // The server's news: absent now.
        bool away = false;
        // Each time it was absent during the race: from which frame, and
        // back from which (0: not back). The same on every machine; an
        // absence after the result does not count.
        struct Absence {
            std::uint64_t from = 0;
            std::uint64_t back = 0;
            bool operator==(const Absence&) const = default;
        };
        std::vector<Absence> absences;
    };

    struct Status {
        Phase phase = Phase::Joining;
        std::string roomCode;
        std::uint8_t players = 0;     // how many the room waits for
        std::vector<Player> roster;   // in the lobby: who is there; racing: by slot
        std::int32_t localSlot = -1;  // this machine's slot once the race starts
        std::uint64_t seed = 0;       // the race's seed, once it starts
        // What to tell the player now: "Waiting for Bob" once a wait passes
        // 200 ms, why the session stopped, or empty.
        std::string message;
        // The longest time a frame waited for others' input, milliseconds.
        double longestWaitMs = 0.0;
        // Predicted frames that turned out wrong and were run again: how often
        // what is drawn of the others was put right, and the farthest one
        // runner moved by it, world units.
        std::uint64_t corrections = 0;
        double largestCorrection = 0.0;
        std::uint64_t resultFrame = 0;     // the race frame that gave the result
        std::uint64_t rollbacks = 0;       // times the race was put back
        std::uint64_t deepestRollback = 0;  // most frames run again at once
        std::string bugReport;  // the replay saved when the race went out of step
        // This machine may start the room's race (StartRace): the first in
        // its lobby, or the first racer still in.
        bool host = false;
        // In the lobby of a room whose race is under way: racing in its next.
        bool waitingForNextRace = false;
        int races = 0;    // races of this room this machine raced in
        int rejoins = 0;  // times this machine rejoined a race under way
        int loads = 0;    // races loaded: each race once, and again for each rejoin
    };

    // How long after losing its connection a machine keeps trying to
    // rejoin: as long as the server keeps its place.
    static constexpr double kRejoinSeconds = 60.0;
    // A refused rejoin (the server had not yet noticed the old connection
    // gone) is asked again after this long.
    static constexpr double kRejoinRetrySeconds = 0.5;
    // Frames re-run at most per Poll while catching up, so a window keeps
    // drawing (a minute of race is about two Polls).
    static constexpr int kCatchUpFramesPerPoll = 2000;

    // A wait for others' input is shown to the player once it is this long.
    static constexpr double kWaitShownAfterSeconds = 0.2;

    // Seconds on the steady clock: the session's clock unless Config says otherwise.
    static double SteadySeconds();

    OnlineSession(GameRuntime& runtime, RoomLink& link, Config config);
    ~OnlineSession();
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    // Sends the join (or create) request; call once.
    void Start();
    // As the host: starts the race with whoever is in the lobby, or after a
    // result the room's next race. The server refuses others.
    void RequestStart();
    // Does the link's work and handles what arrived. Never blocks.
    void Poll();
    // This machine's player pressed jump: it lands on the next frame to run,
    // here at once and on every machine alike (the room's input delay is
    // within the frame it waits for).
    void PressJump();
    // Runs the next race frame: for real when every input for it is known,
    // else on a prediction of the others (no press until one arrives), up
    // to the rollback window; an input arriving for a frame already run puts
    // the race back to the last certain frame and runs it forward again.
    // False (and nothing run) when the window is full or when not racing.
    bool StepFrame();

    const Status& status() const { return status_; }
    // What the last corrections moved: each runner that was drawn where a
    // wrong prediction had put it, and by how much (drawn minus true), since
    // the last call. A view slides it over instead of letting it snap.
    struct Correction {
        ObjectId object;
        Vec3 drawnMinusTrue;
    };
    std::vector<Correction> TakeCorrections() { return std::exchange(corrections_, {}); }
    // The race frame about to run next (1 is the first after the load).
    std::uint64_t NextFrame() const;
    // The match under way, or nullptr.
    const GameManager* Match() const;
    // The race so far as a replay: every player's presses by slot.
    std::optional<Replay> RaceReplay() const;

    // Only for tests: a machine that got the race wrong sends hashes off by one.
    void CorruptHashesForTest() { corruptHashes_ = true; }

  private:
    void Handle(const RoomJoined& joined);
    void Handle(const Refused& refused);
    void Handle(const RaceStart& start);
    void Handle(const SlotInputs& inputs);
    void Handle(const DelayChange& change);
    void Handle(const PlayerLeft& left);
    void Handle(const PlayerBack& back);
    void Handle(const InputLog& log);
    void Handle(const OutOfStep& verdict);
    void Stop(std::string message);
    // The race here is no longer the room's: asks the server for this
    // machine's place again, to re-run the race and race on.
    void Rejoin(std::string why);
    void ForgetRace();
    void MarkWhoLeft();
    void UpdateHost();
    // `reliably`: what no later packet will repeat (see RoomLink::SendReliably).
    void SendOwnInput(bool reliably = false);
    void GiveOwnInput(std::uint64_t frame);
    void ApplyFrame(std::uint64_t frame, bool certain);
    void ConfirmFrame(std::uint64_t frame);
    struct RunnerAt {
        ObjectId object;
        Vec3 position;
    };
    void NoteCorrections(const std::vector<RunnerAt>& before);
    std::vector<RunnerAt> RunnerPositions() const;
    void CatchUp();
    void UpdateWaiting(bool waiting);
    void SaveBugReport();
    double Now() const;

    GameRuntime& runtime_;
    RoomLink& link_;
    Config config_;
    Status status_;
    std::optional<RaceStart> start_;
    std::unique_ptr<LockstepSchedule> schedule_;
    std::unique_ptr<RollbackStepper> stepper_;
    std::unique_ptr<RaceRecorder> recorder_;
    std::uint64_t raceStartFrame_ = 0;  // the world's frame count when the race loaded
    bool pressPending_ = false;
    double lastSent_ = -1.0;
    std::optional<double> waitingSince_;
    std::vector<Replay::Seat> seats_;
    // By slot: the frame from which a player is gone, once the server said so.
    std::vector<std::optional<std::uint64_t>> leftFrom_;
    bool corruptHashes_ = false;
    std::vector<Correction> corrections_;
    std::string name_;  // as the room knows this machine's player
    std::unique_ptr<RaceCatchUp> catchUp_;  // while re-running a race to rejoin it
    std::optional<double> rejoinUntil_;     // trying to get back in after a lost connection
    std::optional<double> retryJoinAt_;     // a refused rejoin is asked again then
    bool startAsked_ = false;               // a StartRace awaits its answer
};

}  // namespace lapout
