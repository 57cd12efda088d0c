#include "app/HeadlessOnline.h"

#include <cstdio>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/GameRuntime.h"
#include "app/LockstepAutoplay.h"
#include "app/StopSignal.h"
#include "platform/core/World.h"
#include "platform/lockstep/RoomLink.h"
#include "platform/replay/ReplayFile.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

// After a wait the race catches up on the frames it owes, but never by more
// than this: a long stall must not turn into a burst the others cannot follow.
constexpr double kMostCatchUpSeconds = 0.1;
// A machine that has its result stays a moment to answer with its input:
// a machine behind it may still need the last frames, and a packet lost
// at the very end would otherwise cost it the server's 3 s for leaving.
constexpr double kLingerSeconds = 1.0;

}  // namespace

HeadlessOnline::HeadlessOnline(GameRuntime& runtime, RoomLink& link, const Options& options,
                               std::ostream& out, std::ostream& err)
    : runtime_(runtime), link_(link), options_(options), out_(out), err_(err) {
    OnlineSession::Config config;
    config.roomCode = options.roomCode;
    config.players = static_cast<std::uint8_t>(options.players);
    config.sceneIndex = options.scene.value_or(1);
    config.fps = options.fps;
    // A bug report is kept where a player's replays are, or, for a run that
    // keeps nothing of the player's (or whose folder another copy holds), in
    // the system's temporary folder.
    config.bugReportDir = runtime.ReplayFolder().empty()
                              ? std::filesystem::temp_directory_path() / "lapout-out-of-step"
                              : runtime.ReplayFolder();
    config.clock = [this] { return now_; };
    session_ = std::make_unique<OnlineSession>(runtime, link, std::move(config));
}

HeadlessOnline::~HeadlessOnline() = default;

bool HeadlessOnline::Begin() {
    std::string error;
    if (!options_.inputFile.empty()) {
        if (!input_.Load(options_.inputFile, error)) {
            err_ << "lapout: " << error << "\n";
            result_ = 1;
            return false;
        }
        if (input_.PressesButtons()) {
            err_ << "lapout: " << options_.inputFile
                 << ": an online race takes only jump presses from an input file, not button "
                    "presses\n";
            result_ = 1;
            return false;
        }
    }
    session_->Start();
    return true;
}

void HeadlessOnline::OnRaceLoaded() {
    raceLoadedAt_ = now_;
    const OnlineSession::Status& s = session_->status();
    const bool rejoining = s.rejoins != rejoinsSeen_;
    loadsSeen_ = s.loads;
    rejoinsSeen_ = s.rejoins;
    startAsked_ = false;
    err_ << "lapout: room " << s.roomCode << ": racing as " << s.roster[s.localSlot].name
         << " (slot " << s.localSlot << " of " << static_cast<int>(s.players) << ")"
         << (rejoining ? ", rejoining the race under way" : "") << "\n";
    if (!options_.autoplay) return;
    GameObject* own = runtime_.world().FindWithTag("Player");
    if (own == nullptr) return;
    OnlineSession* session = session_.get();
    own->AddComponent<LockstepAutoplay>(s.seed ^ static_cast<std::uint64_t>(s.localSlot),
                                        [session] { session->PressJump(); });
}

bool HeadlessOnline::Tick(double now) {
    now_ = now;
    if (done_) {
        if (now >= lingerUntil_) return false;
        session_->Poll();
        return true;
    }
    session_->Poll();
    const OnlineSession::Status& s = session_->status();
    const bool inLobby =
        s.phase == OnlineSession::Phase::Joining || s.phase == OnlineSession::Phase::Lobby;
    if (!inLobby) {
        waitingSince_ = -1.0;
    } else if (waitingSince_ < 0.0) {
        waitingSince_ = now;
    }
    if (s.message != lastMessage_) {
        if (!s.message.empty()) err_ << "lapout: " << s.message << "\n";
        lastMessage_ = s.message;
    }
    if (!announced_ && (s.phase == OnlineSession::Phase::Lobby ||
                        s.phase == OnlineSession::Phase::Racing)) {
        announced_ = true;
        if (!options_.newRoom && options_.players != 0 && s.players != options_.players) {
            err_ << "lapout: room " << s.roomCode << " is for " << static_cast<int>(s.players)
                 << " players, not " << options_.players << " (--players)\n";
            Finish(1);
            return false;
        }
        // A script reads the code here and hands it to the others.
        if (options_.newRoom)
            out_ << "Room " << s.roomCode << " created for " << static_cast<int>(s.players)
                 << " players" << std::endl;
    }
    switch (s.phase) {
        case OnlineSession::Phase::Stopped:
            Finish(1);
            return false;
        case OnlineSession::Phase::Joining:
        case OnlineSession::Phase::Lobby:
            if (options_.startWhen != 0 && s.host && !startAsked_ &&
                s.phase == OnlineSession::Phase::Lobby &&
                static_cast<int>(s.roster.size()) >= options_.startWhen) {
                startAsked_ = true;
                session_->RequestStart();
            }
            if (now - waitingSince_ > options_.maxSeconds) {
                err_ << "lapout: the room was not full after " << options_.maxSeconds
                     << " s (--max-seconds)\n";
                Finish(kStoppedByTimeLimit);
                return false;
            }
            return true;
        case OnlineSession::Phase::Racing:
        case OnlineSession::Phase::Finished:
            break;
    }
    if (s.loads != loadsSeen_) {
        OnRaceLoaded();
        nextFrameAt_ = now;
    }
    if (s.phase == OnlineSession::Phase::Finished && racesFinished_ == s.races) {
        // Between races: the host asks for the next once the others have had
        // a moment to reach the result too.
        if (s.host && !startAsked_ && now >= nextRaceAt_) {
            startAsked_ = true;
            session_->RequestStart();
        }
        if (now - nextRaceAt_ > options_.maxSeconds) {
            err_ << "lapout: no next race came within " << options_.maxSeconds
                 << " s (--max-seconds)\n";
            Finish(kStoppedByTimeLimit, false);
            return false;
        }
        return true;
    }
    const double frameTime = 1.0 / options_.fps;
    nextFrameAt_ = std::max(nextFrameAt_, now - kMostCatchUpSeconds);
    waiting_ = false;
    while (nextFrameAt_ <= now) {
        const std::uint64_t next = session_->NextFrame();
        // Once per frame of the file: a frame that waits is tried again, and
        // a second press would land on the frame after.
        if (input_.PressedAt(next) && next != lastPressed_) {
            session_->PressJump();
            lastPressed_ = next;
        }
        if (!session_->StepFrame()) {
            waiting_ = true;
            break;
        }
        nextFrameAt_ += frameTime;
        if (session_->status().phase == OnlineSession::Phase::Finished) return OnRaceFinished();
        if (static_cast<double>(next) >= std::floor(options_.maxSeconds * options_.fps)) {
            err_ << "lapout: the race ran " << options_.maxSeconds
                 << " s of game time without a result (--max-seconds)\n";
            Finish(kStoppedByTimeLimit);
            return false;
        }
    }
    return true;
}

bool HeadlessOnline::OnRaceFinished() {
    racesFinished_ = session_->status().races;
    if (racesFinished_ >= options_.races) {
        // Not gone yet: the linger answers machines still short of the result.
        Finish(0);
        return true;
    }
    finishedAt_ = now_;
    PrintSummary();
    nextRaceAt_ = now_ + kLingerSeconds;
    waitingSince_ = now_;
    return true;
}

void HeadlessOnline::Finish(int result, bool summary) {
    done_ = true;
    result_ = result;
    if (result == 0) finishedAt_ = now_;
    if (result == 0) lingerUntil_ = now_ + kLingerSeconds;
    if (!options_.recordFile.empty()) {
        if (const std::optional<Replay> replay = session_->RaceReplay()) {
            std::string error;
            if (!ReplayFile::Save(options_.recordFile, *replay, error))
                err_ << "lapout: " << error << "\n";
        }
    }
    if (summary) PrintSummary();
}

void HeadlessOnline::PrintSummary() {
    const OnlineSession::Status& s = session_->status();
    if (s.localSlot < 0) return;
    out_ << "Room " << s.roomCode << ": " << static_cast<int>(s.players) << " players, you were "
         << s.roster[s.localSlot].name << "\n";
    if (options_.races > 1) out_ << "Race " << s.races << " of " << options_.races << "\n";
    for (const OnlineSession::Player& p : s.roster) {
        if (p.left) out_ << "  " << p.name << " left the race\n";
        // The same frames on every machine: how a script checks they agreed.
        for (const OnlineSession::Player::Absence& a : p.absences) {
            out_ << "  " << p.name << " absent from frame " << a.from;
            if (a.back != 0) out_ << ", back from frame " << a.back;
            out_ << "\n";
        }
    }
    if (s.rejoins > 0) out_ << "Rejoined the race " << s.rejoins << " time(s)\n";
    out_ << "Longest wait for the others' input: " << std::lround(s.longestWaitMs) << " ms\n";
    if (finishedAt_ >= 0.0) {
        // Game time against the clock: how much the network stretched the race.
        const double frames = static_cast<double>(s.resultFrame);
        char line[128];
        std::snprintf(line, sizeof line, "Race: %.0f frames (%.2f s of game time) in %.2f s\n",
                      frames, frames / options_.fps, finishedAt_ - raceLoadedAt_);
        out_ << line;
    }
    char largest[32];
    std::snprintf(largest, sizeof largest, "%.2f", s.largestCorrection);
    out_ << "Rolled back " << s.rollbacks << " times (at most " << s.deepestRollback
         << " frames); the others corrected " << s.corrections << " times, by at most "
         << largest << " units\n";
    const GameManager* match = session_->Match();
    if (match == nullptr || match->Result().standings.empty()) return;
    out_ << "Leaderboard:\n";
    for (const RaceStanding& row : match->Result().standings)
        out_ << "  " << row.place << ". " << row.name << "\n";
}

double HeadlessOnline::NextWakeAt() const {
    const double frameTime = 1.0 / options_.fps;
    // Lobby, waiting and lingering: only the link or the resend cadence
    // (a frame) has anything to say.
    if (done_ || loadsSeen_ == 0 || waiting_ ||
        racesFinished_ == session_->status().races)
        return now_ + frameTime;
    return std::max(now_, nextFrameAt_);
}

int HeadlessOnline::Run() {
    if (!Begin()) return result_;
    StopSignal::Install();
    while (Tick(OnlineSession::SteadySeconds())) {
        if (StopSignal::Requested()) {
            // The link's goodbye on destruction tells the server at once.
            err_ << "lapout: stopped by a signal: leaving room " << session_->status().roomCode
                 << "\n";
            return 1;
        }
        const double wait = NextWakeAt() - OnlineSession::SteadySeconds();
        if (wait > 0.0)
            link_.WaitForTraffic(std::chrono::microseconds(static_cast<long long>(wait * 1e6)));
    }
    return result_;
}

}  // namespace lapout
