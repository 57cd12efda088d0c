#pragma once

namespace lapout {

class World;

// Holds a jump press for a short while so that a press just before the
// runner can jump again (a moment before landing) still counts. The press is
// offered to the runner every logic frame until it is taken or it expires.
class JumpBuffer {
  public:
    static constexpr double kHoldSeconds = 0.1;

    // A press at game time `now`; a newer press restarts the hold.
    void Press(double now);
    // Whether a held press should still be offered in the frame at `now`.
    bool Due(double now) const;
    // The runner took the jump: forget the press.
    void Taken() { held_ = false; }
    void Clear() { held_ = false; }
    bool Held() const { return held_; }
    // Before each logic frame: offers a held press to the human runner
    // (tagged "Player") until the runner takes it (a jump is then requested)
    // or the hold runs out.
    void OfferTo(World& world);

  private:
    bool held_ = false;
    double pressedAt_ = 0.0;
};

}  // namespace lapout
