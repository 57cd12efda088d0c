/*
 * Carries the game from elapsed time to a drawn frame. Advance turns real seconds into logic
 * frames, each wrapped by BeforeStep, which hands over the held press and readies the recorder,
 * and AfterStep, which captures motion and events for the sound, the drawing and the frontend.
 * FillScene then places the world at a moment past the last logic frame, DrawScene draws it, and
 * AfterDraw sees to the archive and replay requests. When a pause, an ad or watch mode ends, the
 * sound follows Stopped(), so one ending doesn't override another still in force.
 */
#include "frontend/PlaySession.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "frontend/FrontendSound.h"
#include "frontend/RaceArchive.h"
#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayControl.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"
#include "view/SceneRenderer.h"

namespace lapout {

// Members are built in the order the class declares them, so logic_ has to stay declared before
// adHold_, which receives it here.
PlaySession::PlaySession(GameRuntime& runtime, FrontendSound& sound, bool autoplay)
    : runtime_(runtime), sound_(sound), adHold_(runtime, logic_), autoplay_(autoplay) {}

PlaySession::~PlaySession() = default;

World& PlaySession::world() {
    return runtime_.world();
}

const World& PlaySession::world() const {
    return runtime_.world();
}

void PlaySession::Start() {
    levels_ = VolumeSettings::Load(runtime_.preferences());
    looks_ = LookSettings::Load(runtime_.preferences());
    sound_.SetLevels(levels_);
    // A first capture, so that a frame drawn before any logic frame has run already has positions
    // to draw from.
    motion_.Capture(runtime_.world());
}

void PlaySession::EnableReplays(RaceArchive* archive, const Options& options) {
    archive_ = archive;
    options_ = options;
    // Made even when archive is null; BeforeStep then returns before updating it.
    ghost_.emplace(options);
}

int PlaySession::Advance(double realSeconds) {
    // Under a full-screen ad the game stands still and only the ad's clock runs.
    adHold_.Update(realSeconds);
    // Emptied once per call while AfterStep appends, so the events of several logic frames run in
    // one Advance are kept together.
    advanceEvents_.clear();
    // The hold can start or end inside logic_.Advance, so its state is noted first and the sound
    // is touched only on a change. A press made before the ad is dropped, or it would turn into a
    // jump when the ad closes.
    const bool wasHeld = logic_.Held();
    const int steps = logic_.Advance(
        runtime_.world(), realSeconds, [this] { BeforeStep(); }, [this] { AfterStep(); });
    if (logic_.Held() != wasHeld) {
        sound_.Pause(Stopped());
        if (logic_.Held()) jump_.Clear();
    }
    UpdateSound();
    return steps;
}

void PlaySession::UpdateSound() {
    sound_.Update(runtime_.world());
}

// Before each logic frame: the held press goes to the human runner, and the
// recorder notes whether it reached the runner.
void PlaySession::BeforeStep() {
    AttachAutoplay();
    jump_.OfferTo(runtime_.world());
    if (archive_ == nullptr) return;
    archive_->recorder().BeforeFrame();
    // Several logic frames can run between two draws, so the archive is updated here as well as in
    // AfterDraw.
    archive_->Update();
    if (ghost_) ghost_->Update(runtime_.world(), *archive_, looks_.ghost);
}

// After each logic frame: what moved, and what a player would notice happen.
void PlaySession::AfterStep() {
    World& world = runtime_.world();
    motion_.Capture(world);
    const std::vector<RaceEvent>& events = raceEvents_.Capture(world);
    cues_.React(world, events, sound_);
    advanceEvents_.insert(advanceEvents_.end(), events.begin(), events.end());
    adapter_.Take(events);
    if (archive_ != nullptr && !online_) {
        archive_->recorder().AfterFrame();
    }
}

void PlaySession::AfterFrameRunElsewhere() {
    AfterStep();
}

// With --autoplay the human runner of every scene jumps at jump triggers, as
// in a headless run: a demonstration, and scripted pictures of a whole race.
void PlaySession::AttachAutoplay() {
    World& world = runtime_.world();
    // Compared with the load count at the last attachment, so the runner is set up once per scene
    // load, not before every frame.
    if (!autoplay_ || world.SceneLoadCount() == autoplayLoads_) return;
    autoplayLoads_ = world.SceneLoadCount();
    Autoplay::AttachToHumanRunner(world);
}

void PlaySession::DrawWorld(SceneRenderer& renderer, int width, int height, float alpha) {
    FillScene(alpha);
    DrawScene(renderer, width, height);
    renderer.EndFrame();
}

const FrameScene& PlaySession::FillScene(float alpha) {
    World& world = runtime_.world();
    filledAlpha_ = alpha;
    // With the world at 10.0 s, a step of 0.02 s and alpha 0.5, the drawn moment is 10.01 s.
    // DrawScene reuses it, which keeps the ghost in time with frame_.
    filledTime_ = world.Time() + alpha * static_cast<float>(logic_.Step());
    adapter_.Fill(world, motion_, alpha, filledTime_, frame_);
    return frame_;
}

void PlaySession::DrawScene(SceneRenderer& renderer, int width, int height) {
    renderer.SetShakeEnabled(looks_.screenShake);
    renderer.Draw(frame_, width, height);
    if (ghost_) ghost_->Draw(renderer, runtime_.world(), filledAlpha_, filledTime_);
}

void PlaySession::AfterDraw() {
    // An online race is kept by its session, with every player's presses.
    if (archive_ != nullptr && !online_) archive_->Update();
    if (auto* control = runtime_.world().FindFirst<ReplayControl>();
        control != nullptr && control->TakeRequest()) {
        WatchRaceJustRun();
    }
}

void PlaySession::WatchRaceJustRun() {
    std::optional<Replay> race = std::move(onlineReplay_);
    // A moved-from optional still counts as holding a value, so without this reset the next
    // request would find an emptied online replay and never reach the archive's race.
    onlineReplay_.reset();
    const char* name = "the online race just run";
    if (!race && archive_ != nullptr) {
        race = archive_->CurrentRace();
        name = "the race just run";
    }
    if (!race) return;
    std::string error;
    if (!Watch(std::move(*race), name, false, error)) std::cerr << "lapout: " << error << "\n";
}

bool PlaySession::AdOnScreen() const {
    return runtime_.ads().CoversGame();
}

bool PlaySession::JumpAllowed() const {
    return !logic_.Paused() && !AdOnScreen() && runtime_.world().FindWithTag("Player") != nullptr;
}

bool PlaySession::Racing() const {
    if (!JumpAllowed()) return false;
    // JumpAllowed has just found this object, so the pointer isn't null here.
    const GameObject* human = runtime_.world().FindWithTag("Player");
    const auto* movement = human->GetComponent<CharacterMovement>();
    return movement != nullptr && !movement->IsFrozen();
}

bool PlaySession::InRace() const {
    return runtime_.world().FindFirst<GameManager>() != nullptr;
}

void PlaySession::PressJump() {
    if (JumpAllowed()) jump_.Press(runtime_.world().Time());
}

void PlaySession::SetPaused(bool paused) {
    // The driver changes first because Stopped() reads it. Ending a pause while an ad still holds
    // the game leaves the sound paused.
    logic_.SetPaused(paused);
    sound_.Pause(Stopped());
    if (paused) jump_.Clear();
}

void PlaySession::Choose(PauseChoices::Choice choice) {
    World& world = runtime_.world();
    switch (choice) {
        case PauseChoices::Choice::Restart:
            // A race opened from a scene file has no build index to load again.
            if (world.CurrentSceneIndex() >= 0)
                world.LoadScene(world.CurrentSceneIndex());
            else
                world.LoadSceneFileNow(world.CurrentScenePath());
            break;
        case PauseChoices::Choice::Menu:
            world.LoadScene(0);
            break;
        case PauseChoices::Choice::Resume:
            break;
        case PauseChoices::Choice::None:
        case PauseChoices::Choice::Quit:
        case PauseChoices::Choice::ToggleFullscreen:
            return;  // the frontend's; the panel stays as it is
    }
    // Reached by Resume, Restart and Menu alike, so a newly loaded scene doesn't start out paused.
    SetPaused(false);
}

bool PlaySession::CornerControlWanted() const {
    const GameManager* match = GameManager::instance.Get();
    if (match == nullptr) return true;
    const RaceResult& result = match->Result();
    // humanOut is tested apart from the phase, so the control also goes when the player is out
    // before the match itself has ended.
    return !result.humanOut && result.phase != RacePhase::Won && result.phase != RacePhase::Over;
}

const char* PlaySession::CornerControlLabel() const {
    return PanelMode() == PauseChoices::Mode::Race ? "Pause" : "Settings";
}

void PlaySession::SetLevels(const VolumeSettings& levels) {
    levels_ = levels;
    levels_.Save(runtime_.preferences());
    sound_.SetLevels(levels_);
}

void PlaySession::SetLooks(const LookSettings& looks) {
    // Nothing else needs telling: BeforeStep reads the ghost switch at the next logic frame and
    // DrawScene the shake switch at the next draw.
    looks_ = looks;
    looks_.Save(runtime_.preferences());
}

bool PlaySession::Watch(Replay replay, const std::string& name, bool standalone,
                        std::string& error) {
    watch_ = WatchMode::Open(options_, std::move(replay), name,
                             standalone ? "Close" : "Back to the race", error);
    if (!watch_) return false;
    watchStandalone_ = standalone;
    // Only the sound is paused; logic_ keeps its own pause state, from which EndWatchIfClosed
    // later sets the sound again.
    sound_.Pause(true);
    jump_.Clear();
    return true;
}

void PlaySession::AdvanceWatch(double realSeconds) {
    if (watch_) watch_->Advance(realSeconds);
}

void PlaySession::DrawWatch(SceneRenderer& renderer, int width, int height) {
    if (watch_) watch_->DrawScene(renderer, width, height);
}

bool PlaySession::EndWatchIfClosed() {
    if (!watch_ || !watch_->Closed()) return false;
    watch_.reset();
    sound_.Pause(Stopped());
    return watchStandalone_;
}

std::int32_t PlaySession::ReachedLevel() const {
    const std::int32_t level =
        ReadPrefInt(runtime_.world(), prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
    // A saved level that this build doesn't have gives the default level instead.
    return runtime_.build().Has(level) ? level : prefs::kCurrentLevelDefault;
}

void PlaySession::SetOnline(bool online) {
    online_ = online;
    if (archive_ != nullptr) archive_->recorder().SetListening(!online);
    // Cleared both on entering and on leaving, since the press was stamped by another race's
    // clock.
    jump_.Clear();
}

}  // namespace lapout
