#pragma once

#include <cstdint>
#include <vector>

#include "view/RaceEvents.h"

namespace lapout {

class SoundCueSink;
class World;

// The frontend's own sounds on top of the clips the game plays: a sparkle
// on a second jump, a swish off a wall, a scrape while sliding, a spring on
// a launch pad, a pop when a runner is out, a fanfare for the winner; and
// which music loop fits where the player is (the menu's, the race's, or
// none once the race is decided, so the result is heard).
class SoundCues {
  public:
    static constexpr const char* kMenuMusic = "music/menu.ogg";
    static constexpr const char* kRaceMusic = "music/race.ogg";

    // After each logic frame, with that frame's events.
    void React(const World& world, const std::vector<RaceEvent>& events, SoundCueSink& sound);

    // The music loop for a scene with or without runners, before or after
    // the race is decided; empty for silence.
    static const char* MusicFor(bool raceScene, bool decided);

  private:
    std::uint64_t sceneLoads_ = ~std::uint64_t{0};
    bool decided_ = false;
};

}  // namespace lapout
