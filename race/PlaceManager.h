#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class CharacterMovement;
class CheckPoint;

// The referee of the elimination race. A lap closes when the finish crossings
// since the last close reach the number of listed runners minus one; every
// runner that has not crossed as often as there have been closed laps is then
// eliminated. A check every 0.2 s drops the runners that are gone and names
// the last one left the winner.
class PlaceManager : public Component {
  public:
    // The last referee created; reads as absent once its object is gone.
    static Ref<PlaceManager> instance;

    // Scene data may list runners; every runner of the scene is appended on
    // the first frame. Entries leave only through CheckForWinner.
    std::vector<Ref<CharacterMovement>> playersList;
    std::vector<Ref<CheckPoint>> checkPoints;
    // Crossings in the current lap (not scene data).
    std::int32_t numPass = 0;

    void OnCreate() override;
    void OnFirstFrame() override;

    // One finish crossing; closes the lap when it is complete. The argument
    // is the runner's own count and does not matter here.
    void Last(std::int32_t lapLife);
    // Drops runners that are gone and names the winner when one is left.
    void CheckForWinner();

    std::int32_t CurrentLap() const { return currentLap; }

  private:
    void CloseLap();
    void Eliminate(CharacterMovement& runner, std::int32_t place);

    std::int32_t currentLap = 0;
};

}  // namespace lapout
