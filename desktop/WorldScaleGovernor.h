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
// It never gets shorter than the picture a 1280x720 window has by default
// (360 pixels), so a larger window never shows less of the world than that
// one; a window of that size or smaller keeps its picture. On the shared
// machine, heavily loaded, a 1280x720 window at a quarter of its size missed
// as many slots as at half (the misses were the machine's, the floor
// program's too), for a coarser world.
class WorldScaleGovernor {
  public:
    static constexpr int kWindowFrames = 30;
    static constexpr int kCalmWindowsToGrow = 4;
    static constexpr float kStep = 0.85f;  // a step: about 28 % of the pixels
    static constexpr float kLeast = 0.25f;
    static constexpr int kLeastPictureHeight = 360;
    static constexpr double kShrinkShare = 0.9;
    static constexpr double kGrowShare = 0.6;

    explicit WorldScaleGovernor(float most) : most_(most), scale_(most) {}

    // One drawn frame in a window `windowHeight` pixels tall: the seconds it
    // took to draw, against the frame rate it is paced at (the cap; 0: none,
    // then the display's refresh rate, 0: unknown, then 60). Returns the
    // scale for the next frame.
    float Update(double drawSeconds, double cap, int refreshRate, int windowHeight);
    float Scale() const { return scale_; }

  private:
    float most_;
    float scale_;
    std::vector<double> window_;
    int calmWindows_ = 0;
};

}  // namespace lapout
