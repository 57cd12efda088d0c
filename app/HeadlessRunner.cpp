#include "app/HeadlessRunner.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "app/RaceRecorder.h"
#include "menu/PreferenceKeys.h"
#include "menu/RandomLevel.h"
#include "menu/UI_Transition.h"
#include "platform/core/World.h"
#include "platform/port/IsTerminal.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

HeadlessRunner::HeadlessRunner(GameRuntime& runtime, const Options& options, std::ostream& out,
                               std::ostream& err)
    : runtime_(runtime), world_(runtime.world()), options_(options), out_(out), err_(err) {}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::KeepReplay(const Replay& replay, bool last) {
    std::string error;
    if (last && !options_.recordFile.empty() &&
        !ReplayFile::Save(options_.recordFile, replay, error)) {
        err_ << "lapout: --record " << error << "\n";
        recordFailed_ = true;
    }
    // Without a data folder of its own a headless run keeps nothing of the
    // player's: its replays would crowd out the player's races. A folder
    // another copy of the game holds gets none either.
    if (!shelf_) return;
    if (shelf_->Keep(replay, error).empty()) err_ << "lapout: " << error << "\n";
}

void HeadlessRunner::KeepReplays(bool runEnded) {
    for (const Replay& replay : recorder_->TakeEnded()) KeepReplay(replay, false);
    if (!runEnded) return;
    if (const std::optional<Replay> last = recorder_->Finish()) KeepReplay(*last, true);
}

namespace {

// "1. Name", the way the board reads.
std::vector<std::string> BoardRows(const RaceResult& race) {
    std::vector<std::string> rows;
    rows.reserve(race.standings.size());
    for (const RaceStanding& s : race.standings)
        rows.push_back(std::to_string(s.place) + ". " + s.name);
    return rows;
}

}  // namespace

const GameManager* HeadlessRunner::Match() const {
    const GameManager* match = GameManager::instance.Get();
    return match != nullptr && &match->world() == &world_ ? match : nullptr;
}

template <class T>
bool HeadlessRunner::PressButtonCalling(const std::string& operation) {
    for (UIButton* button : world_.FindAll<UIButton>()) {
        const OperationBinding& click = button->onClick;
        if (click.operation != operation) continue;
        const GameObject* target =
            click.TargetsOwner() ? &button->gameObject() : click.target.Get();
        const T* component = target != nullptr ? target->GetComponent<T>() : nullptr;
        if (component == nullptr) continue;
        const ComponentType* type = world_.registry().TypeOf(*component);
        if (type == nullptr || type->name != click.component) continue;
        button->Press();
        return true;
    }
    return false;
}

// Every load starts a fresh scene: the same level can come up twice in a
// row, so loads are counted rather than build indices compared.
void HeadlessRunner::OnSceneLoaded() {
    seenSceneLoads_ = world_.SceneLoadCount();
    sceneStartTime_ = world_.Time();
    sceneStartFrame_ = world_.FrameCount();
    playPressed_ = raceCounted_ = nextRaceWanted_ = false;
    if (options_.autoplay) Autoplay::AttachToHumanRunner(world_);
}

void HeadlessRunner::CountRace(const RaceResult& race) {
    ++summary_.races;
    if (race.humanWon) ++summary_.wins;
    summary_.leaderboard = BoardRows(race);
    FinishedRace result;
    result.sceneIndex = world_.CurrentSceneIndex();
    result.winner = race.winner;
    result.humanWon = race.humanWon;
    result.seconds = static_cast<double>(world_.Time()) - sceneStartTime_;
    result.leaderboard = summary_.leaderboard;
    summary_.results.push_back(std::move(result));
}

// Typing into a field and pressing Enter, or clicking a button, as the
// player would. What is not there when its frame comes is reported and skipped.
void HeadlessRunner::Perform(const InputScript::Action& action, std::uint64_t frame) {
    if (action.kind == InputScript::Action::Kind::Press) {
        // The intro before a rewarded video is the ad service's, over the game.
        AdMediationService& ads = runtime_.ads();
        if (ads.CurrentIntro() && (action.target == RewardIntro::kWatch || action.target == RewardIntro::kDecline)) {
            ads.AnswerIntro(action.target == RewardIntro::kWatch);
            return;
        }
        for (UIButton* button : world_.FindAll<UIButton>()) {
            if (button->label != action.target) continue;
            button->Press();
            return;
        }
        err_ << "lapout: " << options_.inputFile << ": frame " << frame << ": no button labelled \""
             << action.target << "\" is shown\n";
        return;
    }
    GameObject* object = world_.FindByName(action.target);
    UIInputField* field = object != nullptr ? object->GetComponent<UIInputField>() : nullptr;
    if (field == nullptr || !object->ActiveInHierarchy()) {
        err_ << "lapout: " << options_.inputFile << ": frame " << frame
             << ": no text field on an object named \"" << action.target << "\"\n";
        return;
    }
    field->SetText(action.text);
    field->EndEdit();
}

// Between two frames the runner plays the player's part: jump presses, and
// the controls that lead from a finished race to the next one.
void HeadlessRunner::BetweenFrames() {
    if (world_.SceneLoadCount() != seenSceneLoads_) OnSceneLoaded();
    const std::uint64_t next = world_.FrameCount() + 1;
    if (input_.PressedAt(next)) {
        if (GameObject* human = world_.FindWithTag("Player")) {
            if (auto* movement = human->GetComponent<CharacterMovement>()) movement->Jump();
        }
    }
    for (const InputScript::Action& action : input_.ActionsAt(next)) Perform(action, next);
    const bool onMenu = world_.CurrentSceneIndex() == 0;
    // An input file that clicks buttons plays the menu itself.
    if (onMenu && !playPressed_ && !input_.PressesButtons() &&
        world_.Time() - sceneStartTime_ >= 1.0 && !world_.PendingSceneLoad()) {
        // The menu's Play control; pressed once, the fade then loads a level.
        playPressed_ = PressButtonCalling<UI_Transition>("LoadRandomLevel");
    }
    const GameManager* match = Match();
    if (match != nullptr && !raceCounted_ && match->Result().phase == RacePhase::Over) {
        raceCounted_ = true;
        CountRace(match->Result());
        nextRaceWanted_ = summary_.races < options_.races;
    }
    // The game-over panel's control to the next race, pressed as a player
    // would: once the ad that came with the result (its notice, then the ad
    // itself) has gone and the panel can be seen.
    if (nextRaceWanted_ && match != nullptr && !runtime_.ads().CoversGame()) {
        nextRaceWanted_ = false;
        PressButtonCalling<RandomLevel>("LoadRandomLevel");
    }
}

void HeadlessRunner::PrintProgress(bool final) {
    if (!progressOnTerminal_) return;
    err_ << "\r"
         << "race " << (summary_.races + (final ? 0 : 1)) << "/" << options_.races << "  wins "
         << summary_.wins << "  scene " << world_.CurrentSceneIndex() << "  "
         << static_cast<int>(world_.Time()) << " s game time   ";
    if (final) err_ << "\n";
    err_.flush();
}

void HeadlessRunner::ReadSavedProgress() {
    // Read the way the menu reads them, defaults included, so a fresh store
    // reports level 1 toward 2.
    PreferenceStore* store = world_.preferences();
    summary_.currentLevel = store ? store->GetInt(prefs::kCurrentLevel, prefs::kCurrentLevelDefault)
                                  : prefs::kCurrentLevelDefault;
    summary_.nextLevel = store ? store->GetInt(prefs::kNextLevel, prefs::kNextLevelDefault)
                               : prefs::kNextLevelDefault;
    summary_.progress = store ? store->GetFloat(prefs::kProgress, prefs::kProgressDefault)
                              : prefs::kProgressDefault;
}

void HeadlessRunner::PrintSummary() {
    out_ << "Races: " << summary_.races << "  wins: " << summary_.wins
         << "  game time: " << summary_.gameSeconds << " s\n";
    // "Saved" only when the values really reached the store's file: a store
    // that fell back to memory (or never had a file) must not claim a save.
    const PreferenceStore* store = world_.preferences();
    const bool saved = store != nullptr && store->Saves();
    out_ << (saved ? "Saved level: " : "Level: ") << summary_.currentLevel
         << "  next level: " << summary_.nextLevel << "  progress: " << summary_.progress;
    if (!saved)
        out_ << "  (not saved: " << (store ? store->NotSavingReason() : "no preference store")
             << ")";
    out_ << "\n";
    out_ << "Leaderboard:\n";
    for (const std::string& row : summary_.leaderboard) out_ << "  " << row << "\n";
}

// Each scene may run --max-seconds of game time from its load: a race that
// takes longer is stuck (nobody finishes), and so is a menu that never leads
// to a race. The run as a whole gets that much per race plus once for the
// menu, which also ends a run whose scenes keep reloading themselves.
bool HeadlessRunner::OutOfTime() {
    // In whole frames, counted in double: a huge limit must not overflow.
    const double perScene = std::floor(options_.maxSeconds * options_.fps);
    const std::uint64_t frames = world_.FrameCount();
    if (static_cast<double>(frames) >= perScene * (static_cast<double>(options_.races) + 1.0)) {
        err_ << "lapout: the run reached its limit of " << options_.maxSeconds
             << " s of game time per race after " << summary_.races << " of " << options_.races
             << " races\n";
        return true;
    }
    // A load at the end of the last frame starts a fresh scene's time.
    if (world_.SceneLoadCount() != seenSceneLoads_) return false;
    if (static_cast<double>(frames - sceneStartFrame_) < perScene) return false;
    err_ << "lapout: scene " << world_.CurrentSceneIndex() << " ran " << options_.maxSeconds
         << " s of game time without a result (--max-seconds); stopped after " << summary_.races
         << " of " << options_.races << " races\n";
    return true;
}

int HeadlessRunner::Run() {
    std::string error;
    if (!options_.inputFile.empty() && !input_.Load(options_.inputFile, error)) {
        err_ << "lapout: " << error << "\n";
        return 1;
    }
    // A --record target that cannot take the replay is found before the race, not after it.
    if (!options_.recordFile.empty() && !ReplayFile::CheckTarget(options_.recordFile, error)) {
        err_ << "lapout: --record " << error << "\n";
        return 1;
    }
    if (!runtime_.ReplayFolder().empty()) {
        shelf_ = std::make_unique<ReplayShelf>(runtime_.ReplayFolder());
        shelf_->ClearStaleTemporaries();
    }
    recorder_ = std::make_unique<RaceRecorder>(runtime_, options_.fps, options_.autoplay);
    // An input file that clicks buttons answers the rewarded video's intro
    // itself, with "Watch" or "No thanks"; otherwise the run watches.
    runtime_.ads().SetIntroAutoAnswer(input_.PressesButtons() ? std::nullopt
                                                              : std::optional<bool>(true));
    progressOnTerminal_ = &err_ == &std::cerr && IsTerminal(STDERR_FILENO);

    try {
        if (!options_.sceneFile.empty()) {
            world_.LoadSceneFileNow(options_.sceneFile);
        } else {
            // A race by default, on level 1: a build without one has no race
            // to run, whether --scene 1 is given or not.
            const std::int32_t start = options_.scene.value_or(1);
            if (!runtime_.build().Has(start)) {
                err_ << "lapout: build index " << start << " is not in the build ("
                     << runtime_.build().Count() << " scenes)\n";
                return 1;
            }
            world_.LoadSceneNow(start);
        }
    } catch (const std::exception& e) {
        err_ << "lapout: " << e.what() << "\n";
        return 1;
    }

    const double dt = 1.0 / options_.fps;
    bool outOfTime = false;
    try {
        while (summary_.races < options_.races && !(outOfTime = OutOfTime())) {
            BetweenFrames();
            recorder_->BeforeFrame();
            world_.RunFrame(dt);
            recorder_->AfterFrame();
            if (observer_) observer_(world_);
            if (world_.SceneLoadCount() != seenSceneLoads_) KeepReplays(false);
            if (world_.Time() >= nextProgress_) {
                PrintProgress(false);
                nextProgress_ += 5.0;
            }
        }
    } catch (const std::exception& e) {
        // A failure inside the game: say where, and stop with no summary to trust.
        if (progressOnTerminal_) err_ << "\n";
        err_ << "lapout: " << world_.CurrentScenePath() << ", frame " << world_.FrameCount() << ": "
             << e.what() << "\n";
        return 1;
    }
    BetweenFrames();
    KeepReplays(true);
    summary_.frames = world_.FrameCount();
    summary_.gameSeconds = static_cast<double>(world_.FrameCount()) * dt;
    PrintProgress(true);

    // A run cut short reports the board of the race under way so far.
    if (summary_.leaderboard.empty()) {
        if (const GameManager* match = Match()) summary_.leaderboard = BoardRows(match->Result());
    }
    ReadSavedProgress();
    PrintSummary();
    if (recordFailed_) return 1;
    return outOfTime ? kStoppedByTimeLimit : 0;
}

}  // namespace lapout
