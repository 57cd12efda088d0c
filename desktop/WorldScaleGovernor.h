#pragma once

#include <vector>

namespace lapout {

// Chooses the size of the world's picture (its share of the window's width
// and height, see Renderer::SetResolutionScale) from how long frames take
// to draw, under software GL, where the picture's pixels are most of a
// frame's cost and that cost grows with the window: at 1920x1080 a frame
// took 19 to 20 ms of processor time at the default half size and missed
// its 60 fps slot in more than one frame in a hundred. Frames are judged in
// half-second windows by their 90th percentile: over nine tenths of the
// frame's time, the picture shrinks a step at once; under six tenths of it
// for two seconds, it grows a step back, never past the size it started at.
// At 1280x720 the drawing's 90th percentile was 9 to 14 ms on the shared
// machine (load 45 on 15 cores), so the picture keeps its size there; at
// 1920x1080 it was 14 to 25 ms.
class WorldScaleGovernor {
  public:
    static constexpr int kWindowFrames = 30;
    static constexpr int kCalmWindowsToGrow = 4;
    static constexpr float kStep = 0.85f;  // a step: about 28 % of the pixels
    static constexpr float kLeast = 0.25f;
    static constexpr double kShrinkShare = 0.9;
    static constexpr double kGrowShare = 0.6;

    explicit WorldScaleGovernor(float most) : most_(most), scale_(most) {}

    // One drawn frame: the seconds it took to draw and present, against the
    // frame rate it is paced at (the cap; 0: none, then the display's
    // refresh rate, 0: unknown, then 60). Returns the scale for the next frame.
    float Update(double drawSeconds, double cap, int refreshRate);
    float Scale() const { return scale_; }

  private:
    float most_;
    float scale_;
    std::vector<double> window_;
    int calmWindows_ = 0;
};

}  // namespace lapout
