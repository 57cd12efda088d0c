#pragma once

namespace lapout {

class GameObject;

// What a watched replay shows of the recorded race's own widgets: the race
// and its running information, not the controls the player had then (the
// jump control, the move hints) nor the result panel that came up when the
// player was out, which would cover the rivals for the rest of the replay.
class ReplayView {
  public:
    static bool Shown(const GameObject& widget);
};

}  // namespace lapout
