#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "race/RaceResult.h"

namespace lapout {

struct TemplateAsset;
class CameraController;
class CharacterMovement;

// Runs the start and the end of a race: a 4 s countdown with every runner
// frozen, then each runner's own start delay; at the end the win sequence
// (the winner stops and dances, the camera closes in, progress advances, the
// win effect appears at the finish, the game-over panel 2 s later) or the loss
// sequence (camera and game-over panel at once, the race goes on). The referee
// decides who wins or loses. Every frame it also keeps the bottom banner
// requested and initialises the ad service once consent has been answered.
class GameManager : public Component {
  public:
    // Game seconds from the scene's first frame to the start signal.
    static constexpr float kCountdownSeconds = 4.0f;

    // The last match controller created; reads as absent once its object is gone.
    static Ref<GameManager> instance;

    const TemplateAsset* wonEffect = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Called by the referee; neither asks whether the runner is the human one.
    void PlayerWon(CharacterMovement& winner);
    void PlayerLost();
    // Called by the referee for every runner it eliminates, before PlayerLost.
    void RunnerOut(const CharacterMovement& runner, std::int32_t place);

    const std::vector<Ref<CharacterMovement>>& Runners() const { return runners; }
    // The race so far; final once its phase is Over.
    const RaceResult& Result() const { return result; }

  private:
    Routine StartRace();
    Routine WinSequence(Ref<CharacterMovement> winner);
    void RequestInterstitial();
    void FocusCamera();
    void AdvanceProgress();
    void PlaceWinEffect();
    void UpkeepAds();

    std::vector<Ref<CharacterMovement>> runners;
    Ref<CameraController> cameraController;
    RaceResult result;
};

}  // namespace lapout
