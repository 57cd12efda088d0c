/*
 * Makes the race components available to scene data by name. One function fills the registry it is
 * handed: an entry pairs a type with a text name, then its fields and operations with member
 * pointers, then the components it requires. Scenes refer to the strings, so a C++ member can be
 * renamed while its string stays the same.
 */
#include "race/RaceTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/FollowCamera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "race/CameraController.h"
#include "race/CheckPoint.h"
#include "race/CounSounds.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"
#include "race/PlaceTracker.h"
#include "race/RaceSceneRule.h"
#include "race/RaceStatus.h"
#include "race/ResultPanel.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void RegisterRaceTypes(ComponentRegistry& registry) {
    // PlayerWon and PlayerLost are the referee's calls, not the scene's.
    registry.Add<GameManager>("GameManager").Field("wonEffect", &GameManager::wonEffect);

    registry.Add<CameraController>("CameraController")
        .Field("playerWonCamera", &CameraController::playerWonCamera)
        .Operation("SetCameraToPlayer", &CameraController::SetCameraToPlayer)
        .Requires<FollowCamera>("FollowCamera");

    registry.Add<CounSounds>("CounSounds")
        .Field("ready", &CounSounds::ready)
        .Field("go", &CounSounds::go)
        .Operation("PlaySound", &CounSounds::PlaySound)
        .Requires<AudioSource>("AudioSource");

    // numPass is public but not scene data: every race starts it at 0.
    registry.Add<PlaceManager>("PlaceManager")
        .Field("playersList", &PlaceManager::playersList)
        .Field("checkPoints", &PlaceManager::checkPoints)
        .Operation("CheckForWinner", &PlaceManager::CheckForWinner)
        .Operation("Last", &PlaceManager::Last);

    registry.Add<PlaceTracker>("PlaceTracker")
        .Field("lapLife", &PlaceTracker::lapLife)
        .Requires<CharacterMovement>("CharacterMovement");

    // Only the labels and the call-out time are scene data. Places, counts and the warned lap are
    // private running state and stay unregistered.
    registry.Add<RaceStatus>("RaceStatus")
        .Field("lapLabel", &RaceStatus::lapLabel)
        .Field("callOut", &RaceStatus::callOut)
        .Field("callOutSeconds", &RaceStatus::callOutSeconds);

    registry.Add<CheckPoint>("CheckPoint").Field("ID", &CheckPoint::ID);

    // No component is required because the panel checks each label and the bar before use.
    // fillSpeed is fill per second: at the default 0.5 an empty bar takes 2 seconds to reach full.
    registry.Add<ResultPanel>("ResultPanel")
        .Field("title", &ResultPanel::title)
        .Field("detail", &ResultPanel::detail)
        .Field("progressCaption", &ResultPanel::progressCaption)
        .Field("progressBar", &ResultPanel::progressBar)
        .Field("unlocked", &ResultPanel::unlocked)
        .Field("stayNote", &ResultPanel::stayNote)
        .Field("fillSpeed", &ResultPanel::fillSpeed);

    // Handed over as a function, not called here; the registry decides when it runs.
    registry.AddSceneRule(CheckRaceScene);
}

}  // namespace lapout
