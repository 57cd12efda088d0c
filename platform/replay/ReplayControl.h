#pragma once

#include "platform/core/Component.h"

namespace lapout {

// The target of a scene's "Watch replay" control. The game has nothing to
// do for it: a frontend that can show replays takes the request after the
// frame's clicks and opens the race just run; elsewhere it is left unanswered.
class ReplayControl : public Component {
  public:
    void Watch() { requested_ = true; }
    // True once per press.
    bool TakeRequest() {
        const bool requested = requested_;
        requested_ = false;
        return requested;
    }

  private:
    bool requested_ = false;
};

}  // namespace lapout
