#pragma once

namespace lapout {

class GameRuntime;
class LogicDriver;

// Keeps the game still under a full-screen ad, as on a phone where the ad
// covers the app: while the ad service has one on screen the logic driver
// runs no frames, yet the ad plays on the service's own clock, fed with the
// real time of each rendered frame, so its progress advances and the
// player's close reaches its callback.
class AdHold {
  public:
    // Makes `logic` hold while `runtime`'s ad service shows a full-screen ad.
    AdHold(GameRuntime& runtime, LogicDriver& logic);

    bool AdOnScreen() const;
    // Once per rendered frame, before the logic frames: while an ad is up
    // (and the player has not paused), its clock moves on by `realSeconds`.
    void Update(double realSeconds);

  private:
    GameRuntime& runtime_;
    LogicDriver& logic_;
};

}  // namespace lapout
