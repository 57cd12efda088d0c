#include "app/OnlineSession.h"

#include <chrono>
#include <cmath>

#include "app/GameRuntime.h"
#include "app/RaceCatchUp.h"
#include "app/RaceRecorder.h"
#include "menu/MenuPrefs.h"
#include "online/LockstepSchedule.h"
#include "online/RaceStateHash.h"
#include "online/RemoteRunner.h"
#include "online/RollbackStepper.h"
#include "online/RoomRunner.h"
#include "online/RoomSeating.h"
#include "platform/core/World.h"
#include "platform/lockstep/PlayerName.h"
#include "platform/lockstep/RoomLimits.h"
#include "platform/lockstep/RoomLink.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/scene/SceneError.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

double OnlineSession::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

OnlineSession::OnlineSession(GameRuntime& runtime, RoomLink& link, Config config)
    : runtime_(runtime), link_(link), config_(std::move(config)) {
    if (!config_.clock) config_.clock = SteadySeconds;
    status_.roomCode = config_.roomCode;
    status_.players = config_.players;
}

OnlineSession::~OnlineSession() = default;

double OnlineSession::Now() const {
    return config_.clock();
}

void OnlineSession::Start() {
    std::string name = config_.playerName;
    if (name.empty()) {
        name = ReadPlayerName(runtime_.world());
    }
    // A room carries fewer bytes than the name field holds characters.
    name = PlayerName::Fit(name);
    name_ = name;
    status_.phase = Phase::Joining;
    if (config_.roomCode.empty()) {
        // A room whose race no machine of this build could run is never opened.
        if (!runtime_.build().Has(config_.sceneIndex)) {
            Stop("Scene " + std::to_string(config_.sceneIndex) +
                 " is not in this game's build: no room was created");
            return;
        }
        link_.Send(CreateRoom{config_.players, config_.sceneIndex, name});
    } else {
        link_.Send(JoinRoom{config_.roomCode, name});
    }
}

void OnlineSession::RequestStart() {
    if (status_.phase != Phase::Lobby && status_.phase != Phase::Finished) return;
    startAsked_ = true;
    link_.Send(StartRace{});
}

void OnlineSession::ForgetRace() {
    schedule_.reset();
    catchUp_.reset();
    recorder_.reset();
    start_.reset();
    seats_.clear();
    leftFrom_.clear();
    pressPending_ = false;
    waitingSince_.reset();
}

void OnlineSession::Rejoin(std::string why) {
    if (!rejoinUntil_) rejoinUntil_ = Now() + kRejoinSeconds;
    ForgetRace();
    status_.phase = Phase::Joining;
    status_.message = std::move(why);
    link_.Send(JoinRoom{status_.roomCode, name_});
}

void OnlineSession::Stop(std::string message) {
    if (status_.phase == Phase::Stopped) return;
    status_.phase = Phase::Stopped;
    status_.message = std::move(message);
}

void OnlineSession::Poll() {
    link_.Poll();
    while (std::optional<ServerMessage> message = link_.Receive()) {
        std::visit([this](const auto& m) { Handle(m); }, *message);
        if (status_.phase == Phase::Stopped) break;
    }
    if (catchUp_) CatchUp();
    if (retryJoinAt_ && Now() >= *retryJoinAt_ && status_.phase == Phase::Joining) {
        retryJoinAt_.reset();
        link_.Send(JoinRoom{status_.roomCode, name_});
    }
    if (status_.phase == Phase::Racing || status_.phase == Phase::Finished) {
        // Resent while the race waits: if the last packet was lost, the
        // others may be waiting for exactly that input.
        if (Now() - lastSent_ >= 1.0 / config_.fps) SendOwnInput();
    }
    if (const std::optional<std::string> failure = link_.Failure()) {
        // A race under way is worth getting back into: the server keeps this
        // machine's place for a while, and a new connection can take it.
        const bool racing = status_.phase == Phase::Racing || rejoinUntil_.has_value();
        if (racing && !rejoinUntil_) rejoinUntil_ = Now() + kRejoinSeconds;
        if (racing && Now() < *rejoinUntil_ && link_.Reconnect()) {
            Rejoin("Lost the connection (" + *failure + "): rejoining room " + status_.roomCode);
        } else if (status_.phase != Phase::Stopped && status_.phase != Phase::Finished) {
            Stop(*failure);
        }
    }
}

void OnlineSession::CatchUp() {
    // Re-runs the race up to where this machine comes back, frame by frame
    // as it ran everywhere, as fast as it goes.
    for (int i = 0; i < kCatchUpFramesPerPoll && catchUp_ &&
                    NextFrame() < catchUp_->rejoinFrame() && StepFrame();
         ++i) {
    }
}

void OnlineSession::Handle(const RoomJoined& joined) {
    if (status_.phase != Phase::Joining && status_.phase != Phase::Lobby) return;
    if (!runtime_.build().Has(joined.sceneIndex)) {
        Stop("Room " + joined.roomCode + " races on scene " + std::to_string(joined.sceneIndex) +
             ", which is not in this game's build");
        return;
    }
    status_.phase = Phase::Lobby;
    status_.roomCode = joined.roomCode;
    status_.players = joined.players;
    status_.roster.clear();
    // As the race will call them: three players who all kept "Player1"
    // can tell one another apart in the lobby too.
    for (const std::string& name : RoomSeating::UniqueNames(joined.names))
        status_.roster.push_back({name, false, false, {}});
    status_.host = joined.you == 0;
    status_.waitingForNextRace = joined.racing;
    if (rejoinUntil_) {
        // Back in the room, though not in its race (it ended meanwhile): wait for the next.
        rejoinUntil_.reset();
        status_.message.clear();
    }
}

void OnlineSession::Handle(const Refused& refused) {
    // A refused start leaves the lobby as it was; anything else ends the session.
    if (startAsked_ && (status_.phase == Phase::Lobby || status_.phase == Phase::Finished)) {
        startAsked_ = false;
        status_.message = "The server refused: " + refused.reason;
        return;
    }
    // The server may not have noticed yet that this machine's old
    // connection is gone, or its slot absent: ask again in a moment.
    if (status_.phase == Phase::Joining && rejoinUntil_ && Now() < *rejoinUntil_) {
        retryJoinAt_ = Now() + kRejoinRetrySeconds;
        return;
    }
    if (status_.phase == Phase::Joining || status_.phase == Phase::Lobby)
        Stop("The server refused: " + refused.reason);
}

void OnlineSession::Handle(const RaceStart& start) {
    if (status_.phase == Phase::Stopped) return;
    if (start.players < RoomLimits::kMinPlayers || start.players > RoomLimits::kMaxPlayers ||
        start.yourSlot >= start.players ||
        start.names.size() != start.players) {
        Stop("The server started a race this game cannot run (" + std::to_string(start.players) +
             " players, slot " + std::to_string(start.yourSlot) + ")");
        return;
    }
    if (!runtime_.build().Has(start.sceneIndex)) {
        Stop("The room's scene " + std::to_string(start.sceneIndex) +
             " is not in this game's build");
        return;
    }
    if (start.inputDelay > RoomLimits::kMaxInputDelay) {
        Stop("The room asked for an input delay of " + std::to_string(start.inputDelay) +
             " frames");
        return;
    }
    // A new race of the room (or this one again, to rejoin it) replaces
    // whatever ran here.
    ForgetRace();
    rejoinUntil_.reset();
    retryJoinAt_.reset();
    startAsked_ = false;
    start_ = start;
    const std::vector<std::string> names = RoomSeating::UniqueNames(start.names);
    RoomSeating seating{names, start.yourSlot};
    World& world = runtime_.world();
    // Every machine starts the race from the same place: the room's seed
    // and a clock at zero (game time feeds the race's timing, so a clock
    // that had run a menu first would round differently).
    world.random().Restore(start.seed, 0);
    world.RestoreClock({0, 0.0f, 0.0});
    recorder_ = std::make_unique<RaceRecorder>(runtime_, config_.fps);
    const HookToken seated = world.AddSceneDocumentHook(
        [seating](nlohmann::json& doc, const std::string& path, std::int32_t) {
            const std::string error = seating.Apply(doc, path);
            if (!error.empty()) throw SceneError(path, error);
        });
    try {
        world.LoadSceneNow(start.sceneIndex);
    } catch (const std::exception& e) {
        Stop(std::string("The race's scene could not be loaded: ") + e.what());
        return;
    }
    raceStartFrame_ = world.FrameCount();
    schedule_ = std::make_unique<LockstepSchedule>(start.players, start.inputDelay);
    RollbackStepper::Frames frames;
    frames.certain = [this](std::uint64_t frame) { return schedule_->Ready(frame); };
    frames.apply = [this](std::uint64_t frame, bool certain) { ApplyFrame(frame, certain); };
    frames.confirmed = [this](std::uint64_t frame) { ConfirmFrame(frame); };
    auto drawn = std::make_shared<std::vector<RunnerAt>>();
    frames.beforeRestore = [this, drawn] { *drawn = RunnerPositions(); };
    frames.caughtUp = [this, drawn] { NoteCorrections(*drawn); };
    stepper_ = std::make_unique<RollbackStepper>(world, std::move(frames), config_.rollbackFrames);
    seats_.clear();
    leftFrom_.assign(start.players, std::nullopt);
    status_.roster.clear();
    for (const std::string& name : names) {
        seats_.push_back({name, FrameInputs()});
        status_.roster.push_back({name, false, false, {}});
    }
    status_.roomCode = start.roomCode;
    status_.players = start.players;
    status_.localSlot = start.yourSlot;
    status_.seed = start.seed;
    status_.phase = Phase::Racing;
    status_.message.clear();
    status_.waitingForNextRace = false;
    ++status_.loads;
    if (start.rejoinFrame > 0) {
        catchUp_ = std::make_unique<RaceCatchUp>(start.players, start.rejoinFrame, config_.fps);
        ++status_.rejoins;
        // The race this machine was lost from counts once; one it comes
        // back to after it ended (a room's next race) is a new one.
        if (status_.races == 0) ++status_.races;
    } else {
        ++status_.races;
    }
    UpdateHost();
}

void OnlineSession::Handle(const SlotInputs& inputs) {
    if (!schedule_ || !start_ || inputs.slot == start_->yourSlot) return;
    if (catchUp_) catchUp_->Add(inputs.slot, inputs.throughFrame, inputs.pressMask);
    schedule_->Receive(inputs.slot, inputs.throughFrame, inputs.pressMask);
}

void OnlineSession::Handle(const DelayChange& change) {
    if (!schedule_) return;
    if (const std::optional<std::string> error =
            schedule_->ChangeDelay(change.fromFrame, change.delay)) {
        Stop("The race had to stop: " + *error);
        SaveBugReport();
    }
}

void OnlineSession::Handle(const PlayerLeft& left) {
    if (!schedule_ || left.slot >= status_.roster.size()) return;
    const bool history = catchUp_ && !catchUp_->historyDone();
    if (left.slot == start_->yourSlot && !history) {
        // The room ran on without this machine: its race here is not the
        // room's any more. A finished race needs nothing more from here.
        if (status_.phase == Phase::Racing)
            Rejoin("The room lost this machine for a while: rejoining its race");
        return;
    }
    schedule_->Leave(left.slot, left.fromFrame, left.lastPresses);
    std::optional<std::uint64_t>& from = leftFrom_[left.slot];
    from = std::min(from.value_or(left.fromFrame), left.fromFrame);
    Player& player = status_.roster[left.slot];
    player.away = true;
    // Going home after the result here is no absence from the race.
    if (status_.phase != Phase::Finished) player.absences.push_back({left.fromFrame, 0});
    MarkWhoLeft();
    UpdateHost();
}

void OnlineSession::Handle(const PlayerBack& back) {
    if (!schedule_ || back.slot >= status_.roster.size()) return;
    schedule_->Return(back.slot, back.fromFrame);
    leftFrom_[back.slot].reset();
    Player& player = status_.roster[back.slot];
    player.away = false;
    if (status_.phase != Phase::Finished && !player.absences.empty() &&
        player.absences.back().back == 0)
        player.absences.back().back = back.fromFrame;
    if (catchUp_ && back.slot == start_->yourSlot) catchUp_->HistoryDone();
    UpdateHost();
}

void OnlineSession::Handle(const InputLog& log) {
    if (catchUp_) catchUp_->Add(log);
}

void OnlineSession::Handle(const OutOfStep& verdict) {
    if (!schedule_ || status_.phase == Phase::Stopped) return;
    Stop(verdict.stopped
             ? "The race went out of step at frame " + std::to_string(verdict.frame) +
                   " with no majority of machines agreeing, and was stopped on every machine"
             : "This machine went out of step with the others at frame " +
                   std::to_string(verdict.frame) + " and left the race; the others race on");
    SaveBugReport();
}

void OnlineSession::UpdateHost() {
    if (!start_) return;
    // The server's rule: the first racer still in.
    for (std::size_t slot = 0; slot < status_.roster.size(); ++slot) {
        if (status_.roster[slot].away) continue;
        status_.host = slot == start_->yourSlot;
        return;
    }
}

void OnlineSession::MarkWhoLeft() {
    // Going home once the race has its result is no leaving. Whether a
    // player left is decided by frames, never by when the news arrived, so
    // every machine lists the same players as gone: one left if its
    // presses were missing from a frame run before the result. A machine
    // cannot have run such a frame without the news, since nothing else
    // says that slot's input is known there.
    if (status_.phase != Phase::Racing || !schedule_ || schedule_->LastRun() == 0) return;
    const std::uint64_t needed = schedule_->NeededThrough(schedule_->LastRun());
    for (std::size_t slot = 0; slot < leftFrom_.size(); ++slot) {
        if (leftFrom_[slot] && *leftFrom_[slot] <= needed) status_.roster[slot].left = true;
    }
}

void OnlineSession::PressJump() {
    // A frame run again after a correction makes no new presses: the player
    // pressed (or not) the first time it ran.
    if (stepper_ && stepper_->RunningAgain()) return;
    if (status_.phase == Phase::Racing) pressPending_ = true;
}

std::uint64_t OnlineSession::NextFrame() const {
    return stepper_ ? stepper_->Head() + 1 : 1;
}

void OnlineSession::SendOwnInput(bool reliably) {
    if (!schedule_ || !start_) return;
    const std::uint8_t slot = start_->yourSlot;
    if (schedule_->HasLeft(slot)) return;
    // While re-running the race, what the schedule knows of this slot is
    // behind the room: say what the room's log says up to the rejoin frame,
    // so the server hears this machine while it catches up.
    if (catchUp_ && NextFrame() < catchUp_->rejoinFrame()) {
        if (!catchUp_->historyDone()) return;
        const std::uint64_t through = catchUp_->rejoinFrame() - 1;
        link_.Send(SlotInputs{slot, through, catchUp_->Window(slot, through)});
        lastSent_ = Now();
        return;
    }
    const std::uint64_t through = schedule_->KnownThrough(slot);
    if (through == 0) return;
    const SlotInputs inputs{slot, through, schedule_->MaskThrough(slot, through)};
    if (reliably) {
        link_.SendReliably(inputs);
    } else {
        link_.Send(inputs);
    }
    lastSent_ = Now();
}

void OnlineSession::UpdateWaiting(bool waiting) {
    // Past the result, frames the others never send are no wait for the
    // player: nothing is shown, nothing counted.
    if (status_.phase == Phase::Finished) {
        waitingSince_.reset();
        return;
    }
    if (!waiting) {
        if (waitingSince_) {
            status_.longestWaitMs =
                std::max(status_.longestWaitMs, (Now() - *waitingSince_) * 1000.0);
            waitingSince_.reset();
        }
        if (status_.phase == Phase::Racing) status_.message.clear();
        return;
    }
    if (!waitingSince_) waitingSince_ = Now();
    const double waited = Now() - *waitingSince_;
    status_.longestWaitMs = std::max(status_.longestWaitMs, waited * 1000.0);
    if (waited < kWaitShownAfterSeconds) return;
    std::vector<std::string> names;
    for (std::uint8_t slot : schedule_->WaitingFor(stepper_->Confirmed() + 1)) {
        names.push_back(status_.roster[slot].name);
    }
    status_.message = names.empty() ? "" : "Waiting for " + JoinNames(names);
}

bool OnlineSession::StepFrame() {
    if (status_.phase != Phase::Racing && status_.phase != Phase::Finished) return false;
    // A machine rejoining waits for the room's story before it re-runs it.
    if (catchUp_ && !catchUp_->historyDone()) return false;
    const std::uint64_t frame = NextFrame();
    GiveOwnInput(frame);
    const bool reached = stepper_->AdvanceTo(frame, 1.0 / config_.fps);
    const RollbackStepper::Stats& stats = stepper_->stats();
    status_.rollbacks = stats.restores;
    status_.deepestRollback = stats.deepestRollback;
    UpdateWaiting(!reached);
    return reached;
}

void OnlineSession::GiveOwnInput(std::uint64_t frame) {
    const std::uint8_t local = start_->yourSlot;
    if (catchUp_) {
        catchUp_->Feed(*schedule_, frame);
        // Before it comes back, this machine's frames are the room's log.
        if (frame < catchUp_->rejoinFrame()) return;
    }
    if (!stepper_->CanRollBack()) {
        // Lockstep: a press made at the next frame lands the input delay
        // later, on every machine at once.
        if (schedule_->KnownThrough(local) < frame) {
            schedule_->Give(local, frame, pressPending_);
            pressPending_ = false;
            SendOwnInput();
        }
        return;
    }
    // With rollback the delay is counted back instead: a press is given for
    // the frame it must have been made at to land (made + delay) on the next
    // frame to run, so a press made while frame f is shown acts on frame
    // f + 1, here at once and on the others once it reaches them.
    bool gave = false;
    for (std::uint64_t made = schedule_->KnownThrough(local) + 1;
         made + schedule_->DelayAt(made) <= frame; ++made) {
        const bool last = made + 1 + schedule_->DelayAt(made + 1) > frame;
        schedule_->Give(local, made, last && pressPending_);
        if (last) pressPending_ = false;
        gave = true;
    }
    if (gave) SendOwnInput();
}

void OnlineSession::ApplyFrame(std::uint64_t frame, bool certain) {
    World& world = runtime_.world();
    const std::vector<CharacterMovement*> runners = RoomRunner::BySlot(world, schedule_->Slots());
    for (std::uint8_t slot : schedule_->PressesAt(frame)) {
        if (certain) seats_[slot].inputs.Press(frame);
        CharacterMovement* runner = runners[slot];
        if (runner == nullptr) continue;  // eliminated: its presses land nowhere
        if (auto* remote = runner->gameObject().GetComponent<RemoteRunner>()) {
            remote->Press();
        } else {
            runner->Jump();
        }
    }
    if (certain) recorder_->BeforeFrame();
}

void OnlineSession::ConfirmFrame(std::uint64_t frame) {
    World& world = runtime_.world();
    recorder_->AfterFrame();
    schedule_->MarkRun(frame);
    MarkWhoLeft();
    if (frame % RaceStateHash::kEveryFrames == 0) {
        std::uint64_t hash = RaceStateHash::Of(world);
        if (corruptHashes_) hash += 1;
        link_.Send(StateHash{start_->yourSlot, frame, hash});
    }
    if (catchUp_ && catchUp_->Done(NextFrame())) catchUp_.reset();
    if (status_.phase == Phase::Racing) {
        const GameManager* match = Match();
        if (match != nullptr && match->Result().phase == RacePhase::Over) {
            status_.phase = Phase::Finished;
            status_.resultFrame = frame;
            // The others need this machine's presses up to here to reach
            // the result too, and once it leaves nothing repeats them.
            SendOwnInput(true);
            // News of an absence from a frame past what the result needed may
            // or may not have come before it, depending on the machine: it
            // never counts, as going home after the result does not.
            const std::uint64_t needed = schedule_->NeededThrough(frame);
            for (Player& player : status_.roster) {
                std::erase_if(player.absences,
                              [needed](const Player::Absence& a) { return a.from > needed; });
                for (Player::Absence& a : player.absences)
                    if (a.back > needed) a.back = 0;  // not back before the result
            }
        }
    }
}

std::vector<OnlineSession::RunnerAt> OnlineSession::RunnerPositions() const {
    std::vector<RunnerAt> out;
    for (const CharacterMovement* runner :
         RoomRunner::BySlot(runtime_.world(), schedule_->Slots())) {
        if (runner != nullptr)
            out.push_back({runner->gameObject().Id(), runner->gameObject().Position()});
    }
    return out;
}

void OnlineSession::NoteCorrections(const std::vector<RunnerAt>& before) {
    const std::vector<RunnerAt> after = RunnerPositions();
    bool corrected = false;
    for (const RunnerAt& now : after) {
        for (const RunnerAt& drawn : before) {
            if (drawn.object != now.object) continue;
            const Vec3 d = drawn.position - now.position;
            const double jump = std::sqrt(static_cast<double>(d.x) * d.x +
                                          static_cast<double>(d.y) * d.y +
                                          static_cast<double>(d.z) * d.z);
            if (jump == 0.0) break;
            corrected = true;
            status_.largestCorrection = std::max(status_.largestCorrection, jump);
            // Nobody may be taking them (headless): the oldest go.
            if (corrections_.size() >= 64) corrections_.erase(corrections_.begin());
            corrections_.push_back({now.object, d});
            break;
        }
    }
    if (corrected) ++status_.corrections;
}

const GameManager* OnlineSession::Match() const {
    const GameManager* match = GameManager::instance.Get();
    return match != nullptr && &match->world() == &runtime_.world() ? match : nullptr;
}

std::optional<Replay> OnlineSession::RaceReplay() const {
    if (!recorder_ || recorder_->Current() == nullptr) return std::nullopt;
    Replay replay = *recorder_->Current();
    // Every player's presses are in the seats, this machine's too.
    replay.inputs.Clear();
    replay.seats = seats_;
    replay.localSlot = start_ ? start_->yourSlot : 0;
    return replay;
}

void OnlineSession::SaveBugReport() {
    if (config_.bugReportDir.empty()) return;
    const std::optional<Replay> replay = RaceReplay();
    if (!replay) return;
    std::string error;
    const ReplayShelf shelf(config_.bugReportDir);
    status_.bugReport = shelf.KeepBugReport(*replay, error).string();
    if (status_.bugReport.empty()) {
        status_.message += " (its replay could not be saved: " + error + ")";
    } else {
        status_.message += ". The race's replay was saved as a bug report: " + status_.bugReport;
    }
}

}  // namespace lapout
