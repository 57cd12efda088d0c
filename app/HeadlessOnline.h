#pragma once

#include <functional>
#include <iosfwd>
#include <cstdint>
#include <memory>

#include "app/InputScript.h"
#include "app/OnlineSession.h"
#include "app/Options.h"

namespace lapout {

class GameRuntime;
class RoomLink;

// `lapout --headless --join`: one machine of an online race without a
// window, for tests and bots. It creates a room (--room new, printing its
// code on stdout for the script to hand on) or joins one, runs the race
// in real time at --fps as a window would (the others' machines and the
// server expect a player's pace), plays its own slot from --input or
// --autoplay, and ends with the board. --max-seconds bounds the lobby wait
// (in real seconds) and the race (in game seconds). As the room's creator
// it starts the race once --start-when players are in, and with --races N
// the room's next races after each result; the others wait for them. A
// machine the room lost for a while rejoins its race and races on.
class HeadlessOnline {
  public:
    // The exit code of a run that --max-seconds stopped.
    static constexpr int kStoppedByTimeLimit = 3;

    HeadlessOnline(GameRuntime& runtime, RoomLink& link, const Options& options, std::ostream& out,
                   std::ostream& err);
    ~HeadlessOnline();

    // Reads the input file and sends the join; false (reported) when the input is bad.
    bool Begin();
    // One turn at time `now` (seconds): polls and runs the frames that are
    // due. False once the run is over (a finished race stays a second to
    // answer the others); Result() is its exit code from the moment the
    // race has its result.
    bool Tick(double now);
    int Result() const { return result_; }
    // When the next Tick is due, seconds on the session's clock: the next
    // frame's time, or while the race waits for the others the time to
    // repeat this machine's input; traffic from the server may come first.
    double NextWakeAt() const;
    // Begin, then Tick in real time until the end, waiting on the link in
    // between; SIGINT or SIGTERM leaves the room with a goodbye (exit 1).
    int Run();

    const OnlineSession& session() const { return *session_; }
    // The session's own clock (tests pass time in through Tick).
    double Now() const { return now_; }

  private:
    void OnRaceLoaded();
    // The race here has its result: the next one, or the end.
    bool OnRaceFinished();
    void Finish(int result, bool summary = true);
    void PrintSummary();

    GameRuntime& runtime_;
    RoomLink& link_;
    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    InputScript input_;
    std::unique_ptr<OnlineSession> session_;
    double now_ = 0.0;
    double waitingSince_ = -1.0;  // in the lobby or joining since, for --max-seconds
    double nextFrameAt_ = -1.0;
    // Seconds of the steady clock: when the race's scene loaded, and when
    // the race had its result here.
    double raceLoadedAt_ = 0.0;
    double finishedAt_ = -1.0;
    int loadsSeen_ = 0;    // race loads handled here (OnlineSession::Status::loads)
    int rejoinsSeen_ = 0;
    int racesFinished_ = 0;
    bool startAsked_ = false;  // this lobby's or result's start is asked for
    double nextRaceAt_ = -1.0;  // as the host: when to ask for the next race
    bool waiting_ = false;  // the last Tick could not run a frame that was due
    bool announced_ = false;  // the created room's code was printed
    bool done_ = false;
    double lingerUntil_ = 0.0;
    int result_ = 0;
    std::string lastMessage_;
    std::uint64_t lastPressed_ = 0;  // the input file's frame last pressed
};

}  // namespace lapout
