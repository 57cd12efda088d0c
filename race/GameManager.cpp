/*
 * Drives a race from countdown to result with timed routines, while the referee's calls supply the
 * eliminations and the winner. The phase in `result` ties them together: StartRace moves it to
 * Racing, PlayerWon to Won and WinSequence to Over. The runners and the camera controller are
 * looked up once at creation and kept as Refs, which are tested before use because their objects
 * may be gone by then.
 */
#include "race/GameManager.h"

#include "ads/ServicesManager.h"
#include "hud/UI_Manager.h"
#include "menu/SavedProgress.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"
#include "race/CameraController.h"
#include "runner/CharacterMovement.h"

namespace lapout {

Ref<GameManager> GameManager::instance;

namespace {
constexpr float kGameOverDelaySeconds = 2.0f;
}  // namespace

void GameManager::OnCreate() {
    instance = this;
    for (CharacterMovement* runner : world().FindAll<CharacterMovement>())
        runners.emplace_back(runner);
    cameraController = world().FindFirst<CameraController>();
}

void GameManager::OnFirstFrame() {
    StartRoutine(StartRace());
}

void GameManager::OnFrame() {
    UpkeepAds();
}

// Also after the match has ended: the banner stays requested for the whole scene.
void GameManager::UpkeepAds() {
    if (auto* ads = world().services().ads) {
        ads->ShowBanner(BannerPosition::Bottom, BannerSize::FullWidthAdaptive);
        // Polled every frame, so consent recorded while the scene is running is picked up without
        // a separate notification.
        if (ads->ConsentRecorded()) ads->Initialise();
    }
}

namespace {

bool IsHuman(const CharacterMovement& runner) {
    return runner.gameObject().CompareTag("Player");
}

}  // namespace

Routine GameManager::StartRace() {
    co_await WaitSeconds{kCountdownSeconds};
    // A field of one is won before the countdown ends.
    if (result.phase == RacePhase::Countdown) result.phase = RacePhase::Racing;
    if (world().trace().Enabled())
        world().trace().Emit("race_start", {{"runners", runners.size()}});
    // Each runner waits out its own random delay as a routine of its own, so
    // a runner eliminated before it starts takes its delay with it.
    for (const Ref<CharacterMovement>& runner : runners) {
        if (CharacterMovement* r = runner.Get()) r->StartRunning();
    }
}

void GameManager::PlayerWon(CharacterMovement& winner) {
    result.phase = RacePhase::Won;
    result.winner = winner.gameObject().Name();
    result.humanWon = IsHuman(winner);
    // Rows go in at the front because they arrive from the last place upwards: runners out at 4, 3
    // and 2, then the winner, leave the board reading 1, 2, 3, 4.
    result.standings.insert(result.standings.begin(), {1, result.winner, result.humanWon});
    RequestInterstitial();
    StartRoutine(WinSequence(Ref<CharacterMovement>(&winner)));
}

Routine GameManager::WinSequence(Ref<CharacterMovement> winner) {
    if (world().trace().Enabled())
        world().trace().Emit("win", {{"name", winner->gameObject().Name()}});
    winner->Freze();
    winner->Dance();
    FocusCamera();
    AdvanceProgress();
    PlaceWinEffect();
    co_await WaitSeconds{kGameOverDelaySeconds};
    // The phase changes before the panel opens, so the result is already final when the HUD is
    // told, and it becomes final even without a HUD.
    result.phase = RacePhase::Over;
    if (UI_Manager* hud = UI_Manager::instance.Get()) hud->GameOver();
}

void GameManager::RunnerOut(const CharacterMovement& runner, std::int32_t place) {
    const bool human = IsHuman(runner);
    if (human) result.humanOut = true;
    result.standings.insert(result.standings.begin(), {place, runner.gameObject().Name(), human});
}

// The phase is left alone: RunnerOut has already set `humanOut`, and the remaining runners still
// race for the win.
void GameManager::PlayerLost() {
    RequestInterstitial();
    if (world().trace().Enabled()) world().trace().Emit("loss");
    FocusCamera();
    if (UI_Manager* hud = UI_Manager::instance.Get()) hud->GameOver();
}

void GameManager::RequestInterstitial() {
    // A race the human loses comes here twice if it runs on to a winner, first from PlayerLost and
    // then from PlayerWon.
    if (ServicesManager* ads = ServicesManager::instance.Get()) ads->ShowInterstitial();
}

void GameManager::FocusCamera() {
    if (CameraController* camera = cameraController.Get()) camera->SetCameraToPlayer();
}

void GameManager::AdvanceProgress() {
    // The qualified name selects the free function; inside this class the plain name would find
    // the member instead.
    if (PreferenceStore* store = world().preferences()) lapout::AdvanceProgress(*store);
}

void GameManager::PlaceWinEffect() {
    if (wonEffect == nullptr) return;
    const GameObject* finish = world().FindWithTag("Finish");
    // Without an object tagged "Finish" the effect still appears, at the default Vec3.
    const Vec3 position = finish != nullptr ? finish->Position() : Vec3{};
    world().Instantiate(*wonEffect, position, 0.0f);
}

}  // namespace lapout
