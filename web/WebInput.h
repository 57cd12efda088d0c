#pragma once

#include <emscripten/html5.h>

namespace lapout {

// What the player did since the last frame, from the browser's events: the
// same keys as the desktop (Space, Up, W jump; Esc, P pause), a click or a
// touch on the play area (the canvas; the HTML controls above it take their
// own clicks), and the tab being hidden, which pauses as losing the window's
// focus does on the desktop. Touches keep the browser from scrolling,
// zooming or sending a copy of the touch as a click.
class WebInput {
  public:
    void Install();

    // Each returns whether it happened since it was last asked, and forgets it.
    bool TakeJump();
    bool TakePauseToggle();
    bool TakeHidden();

  private:
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touch, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* change,
                                void* self);

    int jumps_ = 0;
    bool pauseToggle_ = false;
    bool hidden_ = false;
};

}  // namespace lapout
