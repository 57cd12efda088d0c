#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

// The menu's Quit control. The game has nothing to do for it: a frontend
// that can close its window offers it and closes the window when it takes
// the request after the frame's clicks. A page cannot quit, so the control
// starts hidden in the scene.
class MenuRequests : public Component {
  public:
    ObjectRef quitButton;

    // Shows or hides the control.
    void Offer(bool quit);

    void Quit() { quitAsked_ = true; }
    // True once per press.
    bool TakeQuit() {
        const bool was = quitAsked_;
        quitAsked_ = false;
        return was;
    }

  private:
    bool quitAsked_ = false;
};

}  // namespace lapout
