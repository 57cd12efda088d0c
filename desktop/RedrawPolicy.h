#pragma once

#include <cstdint>
#include <optional>

namespace lapout {

// Decides whether a frame needs drawing, from signatures of what it would
// show: the world's moment (FrameSignature::World) and the UI's draw data
// (FrameSignature::Ui). A menu or a pause panel that nothing moves on is
// then drawn once and left on screen; the loop still runs at the frame
// rate, so a press or a hover shows on the next frame. Under software GL a
// static menu drawn every frame cost 8.5 to 8.8 ms of processor time a
// frame at 60 fps, half a core for a picture that does not change.
// Everything is drawn again at a low rate whatever the signatures say, in
// case something that shows is not in them.
class RedrawPolicy {
  public:
    static constexpr double kRefreshSeconds = 1.0;

    // The window's contents may be gone or its size changed: the next
    // frame is drawn whole.
    void Invalidate() { invalid_ = true; }

    // Before the world is drawn, with the world's signature and whether it
    // shows at all (an opaque fill over the whole window hides it; no
    // signature: it moves): whether
    // the world differs from the frame last presented, so that it must be
    // drawn afresh and the frame presented. `now`: seconds on any steady clock.
    bool WorldChanged(bool worldShown, std::optional<std::uint64_t> world, double now);
    // After the UI is built: whether this frame is presented. Once per frame,
    // after WorldChanged.
    bool Present(std::uint64_t ui);
    // How long a frame that is not presented waits, given the frame pacer's
    // cap (0: none) and the display's refresh rate (0: unknown): nothing, when
    // the pacer waits anyway; otherwise a refresh, as the swap would have.
    static double IdleSeconds(double cap, int refreshRate);

  private:
    bool invalid_ = true;
    bool worldChanged_ = true;
    bool worldShown_ = false;
    std::uint64_t world_ = 0;
    std::uint64_t ui_ = 0;
    double now_ = 0.0;
    double presentedAt_ = 0.0;
};

}  // namespace lapout
