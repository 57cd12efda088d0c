#pragma once

#include "view/Mat4.h"

namespace lapout {

// The view over a screen whose bottom band is taken by the controls and the
// banner (the Jump button, the hint, the ad strip). Runners fall and land
// low on the screen, just where those sit, so the picture is shifted up
// like a lens moved off its axis, until the point the camera looks at is at
// the centre of what shows above the band. Nothing else changes: the eye,
// the field of view and the size of everything stay (PortraitFraming's pull
// back included), the world is still drawn under the band, and nothing here
// reaches the logic's camera or a trace.
//
// A band that changes (a hint comes, the result panel takes the controls
// away) is followed over a moment of game time, so the world never jumps.
class BandFraming {
  public:
    // The most of the screen's height a band may take: above half, what is
    // left over it would be a strip, and a band that tall is a panel, not
    // the controls' row.
    static constexpr float kMostShare = 0.5f;
    // Seconds (time constant) the framing takes to follow a changed band.
    static constexpr float kFollowSeconds = 0.25f;

    // The band's share of the screen's height, for a band `bandPixels` tall
    // on a screen `screenPixels` high (the same unit: window, CSS or picture
    // pixels), within 0 .. kMostShare; 0 for an empty screen.
    static float Share(float bandPixels, float screenPixels);
    // `viewProjection` with the picture moved up by a band of `share`: a
    // point the camera looked at straight (the screen's centre) lands at the
    // centre of the screen above the band. The share itself is how far up,
    // in normalised device units (the screen is 2 high).
    static Mat4 Apply(const Mat4& viewProjection, float share);

    // The band of the screen being drawn, as Share gives it.
    void SetBand(float share);
    // Moves the framing toward the band by `seconds` of game time; a new
    // scene, or the first frame, takes it at once.
    void Update(float seconds, bool newScene);
    // The share the picture is shifted by now.
    float Current() const { return current_; }

  private:
    float wanted_ = 0.0f;
    float current_ = 0.0f;
    bool started_ = false;
};

}  // namespace lapout
