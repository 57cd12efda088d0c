#pragma once

#include "platform/core/Ref.h"

namespace lapout {

class GameManager;
class PlaceManager;
class ServicesManager;
class UI_Manager;
class UI_PlayersInfo;

// The game's published singletons (`instance` of the match controller, the
// referee, the HUD managers and the ad facade). A second world in the same
// process (a replay watched, a ghost worked out) publishes its own on
// creation; whoever runs one keeps each world's set and installs it around
// that world's frames, so neither world ever reaches into the other.
struct GameSingletons {
    Ref<GameManager> gameManager;
    Ref<PlaceManager> placeManager;
    Ref<UI_Manager> uiManager;
    Ref<UI_PlayersInfo> playersInfo;
    Ref<ServicesManager> services;

    static GameSingletons Current();
    void Install() const;
};

// Installs `theirs` for its lifetime, then puts back what was there and
// leaves in `theirs` what the other world published meanwhile.
class SingletonSwap {
  public:
    explicit SingletonSwap(GameSingletons& theirs)
        : theirs_(theirs), ours_(GameSingletons::Current()) {
        theirs_.Install();
    }
    ~SingletonSwap() {
        theirs_ = GameSingletons::Current();
        ours_.Install();
    }
    SingletonSwap(const SingletonSwap&) = delete;
    SingletonSwap& operator=(const SingletonSwap&) = delete;

  private:
    GameSingletons& theirs_;
    GameSingletons ours_;
};

}  // namespace lapout
