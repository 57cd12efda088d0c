/*
 * Turns browser events into flags that the frame loop collects. Install registers the four
 * callbacks with this object as their user data, and each callback records what it saw in a
 * member. The Take methods read and clear those members, so an event that comes between two calls
 * waits for the next one. A callback's return value tells the browser whether to drop its own
 * default action.
 */
#include "web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "web/WebCanvas.h"

// clang-format off
// While the player types a name, keys are text, not jumps.
EM_JS(int, lapout_typing, (), {
    const e = document.activeElement;
    return e && (e.tagName === "INPUT" || e.tagName === "TEXTAREA") ? 1 : 0;
});
// clang-format on

namespace lapout {

// The browser keeps the bare pointer to this object, so it must stay alive and at the same address
// while events can arrive.
void WebInput::Install() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false,
                                    &WebInput::OnKey);
    emscripten_set_mousedown_callback(WebCanvas::kSelector, this, false, &WebInput::OnMouse);
    emscripten_set_touchstart_callback(WebCanvas::kSelector, this, false, &WebInput::OnTouch);
    emscripten_set_visibilitychange_callback(this, false, &WebInput::OnVisibility);
}

bool WebInput::TakeJump() {
    // Presses since the last call merge into one jump: three give true once, then false.
    const bool jumped = jumps_ > 0;
    jumps_ = 0;
    return jumped;
}

bool WebInput::TakePauseToggle() {
    const bool toggled = pauseToggle_;
    pauseToggle_ = false;
    return toggled;
}

bool WebInput::TakeHidden() {
    const bool hidden = hidden_;
    hidden_ = false;
    return hidden;
}

EM_BOOL WebInput::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    const EmscriptenKeyboardEvent& key = *event;
    auto& input = *static_cast<WebInput*>(self);
    // Holding a key down sends repeats, which would otherwise count as new presses. EM_FALSE
    // leaves the key to the browser, so typed letters still reach the text field.
    if (key.repeat || lapout_typing() != 0) return EM_FALSE;
    if (std::strcmp(key.key, "Escape") == 0 || std::strcmp(key.key, "p") == 0 ||
        std::strcmp(key.key, "P") == 0) {
        // Flipped rather than set, so two presses before the next TakePauseToggle cancel out, as
        // they would if handled one by one.
        input.pauseToggle_ = !input.pauseToggle_;
        return EM_TRUE;
    }
    if (std::strcmp(key.code, "Space") == 0 || std::strcmp(key.key, "ArrowUp") == 0 ||
        std::strcmp(key.key, "w") == 0 || std::strcmp(key.key, "W") == 0) {
        ++input.jumps_;
        return EM_TRUE;  // no page scroll on Space or Up
    }
    return EM_FALSE;
}

EM_BOOL WebInput::OnMouse(int, const EmscriptenMouseEvent* event, void* self) {
    const EmscriptenMouseEvent& mouse = *event;
    if (mouse.button == 0) ++static_cast<WebInput*>(self)->jumps_;
    return EM_TRUE;
}

EM_BOOL WebInput::OnTouch(int, const EmscriptenTouchEvent* event, void* self) {
    const EmscriptenTouchEvent& touch = *event;
    // The list also holds fingers that were already down. With one finger resting and a second
    // landing, numTouches is 2 but only the new one is marked changed, so one jump is added.
    for (int i = 0; i < touch.numTouches; ++i) {
        if (touch.touches[i].isChanged) ++static_cast<WebInput*>(self)->jumps_;
    }
    // Prevented: no emulated mouse click after it (one tap, one jump), no
    // double-tap zoom and no scroll.
    return EM_TRUE;
}

EM_BOOL WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    const EmscriptenVisibilityChangeEvent& change = *event;
    // Coming back to the tab doesn't clear the flag, so even a short absence between two calls is
    // reported.
    if (change.hidden) static_cast<WebInput*>(self)->hidden_ = true;
    return EM_FALSE;
}

}  // namespace lapout
