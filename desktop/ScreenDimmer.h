#pragma once

namespace lapout {

// Darkens the whole window behind a panel (the pause panel), so the panel
// reads as what matters now and the frozen game as what waits behind it.
class ScreenDimmer {
  public:
    static constexpr float kOpacity = 0.55f;

    // Call after the game's widgets and before the panel's window.
    static void Draw(float windowWidth, float windowHeight);
};

}  // namespace lapout
